# Shared part of the MinGW-w64 toolchain files. The including file sets
# MINGW_TRIPLE, CMAKE_SYSTEM_PROCESSOR and MINGW_WINE_RUNNER first.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model gives std::thread and std::mutex; named in full so the
# result does not depend on which variant the alternatives system selects.
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

# The C++ runtime, libgcc and winpthread linked in: binaries import only
# system DLLs and run on a machine with no MinGW installed.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()

# Only static libraries are built for these targets; told so, FindOpenSSL
# adds the system libraries a static OpenSSL needs (Winsock, CryptoAPI).
set(OPENSSL_USE_STATIC_LIBS TRUE)

# Libraries come from the MinGW sysroot and from prefixes built for this
# target, never from the build machine's own /usr. A cache variable, because
# a toolchain file that set()s CMAKE_FIND_ROOT_PATH overrides the command line.
set(MINGW_EXTRA_FIND_ROOTS "" CACHE STRING
  "More install prefixes (';'-separated) to search for ${MINGW_TRIPLE} libraries")
# scripts/lib/build-windows-deps.sh records the prefixes it built here.
if(DEFINED ENV{TAVO_WINDOWS_CACHE})
  set(_mingw_cache "$ENV{TAVO_WINDOWS_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_mingw_cache "$ENV{XDG_CACHE_HOME}/tavo-windows")
else()
  set(_mingw_cache "$ENV{HOME}/.cache/tavo-windows")
endif()
set(MINGW_DEPS_ROOTS_FILE "${_mingw_cache}/deps/${MINGW_TRIPLE}/find-roots.txt" CACHE FILEPATH
  "File listing the prefixes that scripts/lib/build-windows-deps.sh built, one a line")
set(_mingw_deps_roots "")
if(EXISTS "${MINGW_DEPS_ROOTS_FILE}")
  file(STRINGS "${MINGW_DEPS_ROOTS_FILE}" _mingw_deps_roots)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE} ${MINGW_EXTRA_FIND_ROOTS} ${_mingw_deps_roots})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# try_compile projects see the same roots.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_EXTRA_FIND_ROOTS MINGW_DEPS_ROOTS_FILE)

# Test programs and try_run() run under Wine. A cache entry, so that
# -DCMAKE_CROSSCOMPILING_EMULATOR= turns it off for a build that must not need Wine.
cmake_path(ABSOLUTE_PATH MINGW_WINE_RUNNER BASE_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}/../../scripts"
  NORMALIZE OUTPUT_VARIABLE _mingw_runner)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_mingw_runner}" CACHE FILEPATH
  "Runs the target's programs on the build machine")
