# tavo_add_test_program(<target> [LABELS <label>...]) registers a GoogleTest
# program with CTest. Built for this machine, each test case is a test of its
# own. Built for another platform, the program runs under
# CMAKE_CROSSCOMPILING_EMULATOR (Wine), where every process start costs
# seconds: the whole program is then one test and runs once. LABELS go on
# every test of the program (`threads` picks the ThreadSanitizer run).
function(tavo_add_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS")
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    if(arg_LABELS)
      set_tests_properties(${target} PROPERTIES LABELS "${arg_LABELS}")
    endif()
  elseif(arg_LABELS)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${arg_LABELS}")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
