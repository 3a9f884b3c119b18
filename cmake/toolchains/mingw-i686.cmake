# 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686-posix).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake ...
# Its programs run under 32-bit Wine through qemu-i386: a minute or more each.
set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(MINGW_WINE_RUNNER lib/wine32-run.sh)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
