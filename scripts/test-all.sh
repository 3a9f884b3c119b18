#!/usr/bin/env bash
# Builds and runs every test: the normal build, the fuzz targets (each for a
# short, bounded time) and the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset default
bash scripts/run-fuzzers.sh
cmake --workflow --preset sanitize
