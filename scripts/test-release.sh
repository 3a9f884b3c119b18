#!/usr/bin/env bash
# The release step for CI, after the Windows builds (scripts/test-windows.sh):
# packs and checks the release from CI's own build folders, without a second
# build (scripts/build-release.sh --from-ci), then runs the shipped 32-bit
# binaries as a 32-bit Windows host does, under 32-bit Wine through qemu, one
# process each: the host built in the Windows compiler's C++ ABI
# (tests/plugin/msvc/) against the shipped, stripped TAVO.dll, and
# tavo-host.exe from the unpacked package (loading TAVO.dll from its own
# folder) on the sample panel file. The 32-bit Wine prefix is made once per
# Wine version and kept. Prints the time of each step.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=build/packages
unpacked=build/packages-unpacked

step() {
  local start=$SECONDS
  "$@"
  echo "test-release: $* took $((SECONDS - start)) s"
}

step bash scripts/build-release.sh --from-ci "$packages"
step bash scripts/lib/wine-setup.sh 32
rm -rf "$unpacked"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$packages"/tavo-*-win32.zip "$unpacked"
package="$(echo "$unpacked"/tavo-*-win32)"
step bash scripts/lib/wine32-run.sh build/windows-i686/tests/plugin/msvc/msvc_abi_host.exe "$package/TAVO.dll"
step python3 scripts/lib/try-tavo-host.py --runner scripts/lib/wine32-run.sh "$package/tavo-host.exe"
