#!/usr/bin/env bash
# Builds the release artefacts into one folder (default build/artefacts):
#   TAVO.dll       the plug-in for 32-bit Windows, after its binary check
#   libTAVO.so     the plug-in for Linux
#   certkeep       the certificate agent for Linux
#   certkeep.exe   the agent for 64-bit Windows, after its binary check
# Usage: scripts/build-release.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/artefacts}"
mkdir -p "$out"

# build PRESET TARGET...: configures a preset and builds the targets.
build() {
  cmake --preset "$1" >/dev/null
  cmake --build "build/$1" --target "${@:2}"
}

bash scripts/lib/build-windows-deps.sh i686 x86_64 >/dev/null
build windows-i686 TAVO
python3 scripts/lib/check-tavo-dll.py --objdump i686-w64-mingw32-objdump build/windows-i686/plugin/TAVO.dll
cp build/windows-i686/plugin/TAVO.dll "$out/"

build release TAVO certkeep
cp build/release/plugin/libTAVO.so build/release/agent/certkeep "$out/"

build windows-x64 certkeep
python3 scripts/lib/check-certkeep-exe.py --objdump x86_64-w64-mingw32-objdump build/windows-x64/agent/certkeep.exe
cp build/windows-x64/agent/certkeep.exe "$out/"
ls -l "$out"
