# Every target of the project compiles with warnings on. Where the project
# controls the compiler (every preset, CI) warnings are errors; a plain hand
# build (`cmake -S . -B b`) leaves TAVO_WARNINGS_AS_ERRORS off, so that a
# compiler the project has not met yet warns instead of failing the build.
option(TAVO_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${TAVO_WARNINGS_AS_ERRORS}>:-Werror>
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>
)
