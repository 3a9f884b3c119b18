# The sanitizer build adds ASan and UBSan to every target, tests included.
if(TAVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The thread-sanitizer build adds TSan to every target; it runs the tests that
# use threads. TSan does not model standalone fences, and GCC warns where one
# is used; the status block's fences only order accesses to atomics, which
# TSan checks on their own.
if(TAVO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer $<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
  add_link_options(-fsanitize=thread)
endif()
