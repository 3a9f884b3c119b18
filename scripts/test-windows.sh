#!/usr/bin/env bash
# The Windows part of CI: GoogleTest built with both MinGW-w64 toolchains
# (and static OpenSSL and libcurl for 64-bit Windows), TAVO.dll, tavo-host.exe
# and the C slot program for 32-bit Windows with the DLL's binary check, and
# for 64-bit Windows the plug-in's test programs, certkeep.exe with its binary
# check and the agent's test programs, each run once under Wine. The 32-bit
# programs run under emulation in the release step (scripts/test-release.sh),
# as shipped. Prints the time of each step.
set -euo pipefail
cd "$(dirname "$0")/.."

step() {
  local start=$SECONDS
  "$@"
  echo "test-windows: $* took $((SECONDS - start)) s"
}

step bash scripts/lib/build-windows-deps.sh i686 x86_64 >/dev/null
step cmake --preset windows-i686
step cmake --build --preset windows-i686
step ctest --preset windows-i686-check
step cmake --workflow --preset windows-x64
