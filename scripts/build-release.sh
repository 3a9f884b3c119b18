#!/usr/bin/env bash
# Builds the release and packs it into one folder (default build/packages):
#   tavo-V-win32.zip, certkeep-V-win64.zip       what a panel maker installs
#   tavo-V-linux-x86_64.tar.gz, certkeep-V-linux-x86_64.tar.gz
#   symbols-V-win32.zip, symbols-V-win64.zip, symbols-V-linux-x86_64.tar.gz
#   SHA256SUMS, manifest.json
# (V: the project's version). The shipped binaries are stripped; their debug
# information is in the symbols archives. Then the folder is checked
# (scripts/lib/check-release.py): checksums, manifest, stripped binaries, the
# binary checks of TAVO.dll and certkeep.exe, the Linux tavo-host run from its
# unpacked package.
#
# Usage: scripts/build-release.sh [--from-ci] [FOLDER]
#   --from-ci  build nothing: pack what CI's own build folders hold
#              (build/default for Linux, build/windows-i686,
#              build/windows-x64)
set -euo pipefail
cd "$(dirname "$0")/.."

linux=build/release
if [ "${1:-}" = --from-ci ]; then
  shift
  linux=build/default
else
  build() {  # PRESET TARGET...
    cmake --build "build/$1" --target "${@:2}"
  }
  bash scripts/lib/build-windows-deps.sh i686 x86_64 >/dev/null
  cmake --preset windows-i686 >/dev/null
  build windows-i686 TAVO tavo-host msvc_abi_host
  cmake --preset windows-x64 >/dev/null
  cmake --preset release >/dev/null
  build windows-x64 certkeep
  build release TAVO tavo-host certkeep
fi
out="${1:-build/packages}"

python3 scripts/lib/package-release.py --linux-build "$linux" \
  --win32-build build/windows-i686 --win64-build build/windows-x64 "$out"
python3 scripts/lib/check-release.py "$out"
