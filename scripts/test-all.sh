#!/usr/bin/env bash
# Builds and runs every test: the normal build, the Windows builds (TAVO.dll
# and its binary check, the 64-bit test programs under Wine), the release
# packages built from those folders and checked, the shipped 32-bit binaries
# run under 32-bit Wine through qemu, the fuzz targets
# (each for a short, bounded time), the tests that use threads under
# ThreadSanitizer, and the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset default
bash scripts/test-windows.sh
bash scripts/test-release.sh
bash scripts/run-fuzzers.sh
cmake --workflow --preset tsan
cmake --workflow --preset sanitize
