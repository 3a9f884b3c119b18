#!/usr/bin/env bash
# Builds and runs every test: the normal build, the sanitizer build and the
# fuzz targets (each for a short, bounded time).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset default
cmake --workflow --preset sanitize
if [ -x scripts/run-fuzzers.sh ]; then
  bash scripts/run-fuzzers.sh
fi
