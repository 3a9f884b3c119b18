# tavo_add_test_program(<target>) registers a GoogleTest program with CTest.
# Built for this machine, each test case is a test of its own. Built for
# another platform, the program runs under CMAKE_CROSSCOMPILING_EMULATOR
# (Wine), where every process start costs seconds: the whole program is then
# one test and runs once.
function(tavo_add_test_program target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
