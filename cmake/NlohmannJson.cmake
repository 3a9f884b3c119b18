# nlohmann_json::nlohmann_json for every build. Built for this machine, the
# installed package's CMake files name it. Cross-built, those files are hidden
# by the restricted find root, and their include folder (the host's /usr/include)
# would pull the host's C library headers into a Windows build: the header-only
# library is copied into a folder of its own in the build tree instead.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json REQUIRED)
  return()
endif()

find_path(NLOHMANN_JSON_HOST_INCLUDE_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH
          DOC "The build machine's include folder holding nlohmann/json.hpp")
if(NOT NLOHMANN_JSON_HOST_INCLUDE_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian: nlohmann-json3-dev)")
endif()
set(_nlohmann_copy "${PROJECT_BINARY_DIR}/header-only/include")
file(COPY "${NLOHMANN_JSON_HOST_INCLUDE_DIR}/nlohmann" DESTINATION "${_nlohmann_copy}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_nlohmann_copy}")
