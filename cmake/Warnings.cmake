# Every target of the project compiles with warnings on, and treated as
# errors unless TAVO_WERROR is switched off (CI leaves it on; switching it
# off helps only to try a compiler the project has not been built with yet).
option(TAVO_WERROR "Treat compiler warnings as errors" ON)

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${TAVO_WERROR}>:-Werror>
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>
)
