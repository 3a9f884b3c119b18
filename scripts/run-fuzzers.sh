#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null
shopt -s nullglob
# Only the fuzz targets: the rest of the tree is not meant for this build.
targets=()
for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build --preset fuzz --target "${targets[@]}"
for source in fuzz/*.cpp; do
  name="$(basename "$source" .cpp)"
  corpus="fuzz/corpus/$name"
  work="$(mktemp -d)"
  seeds=()
  if [ -d "$corpus" ]; then seeds=("$corpus"); fi
  echo "fuzzing $name for ${seconds}s"
  build/fuzz/fuzz/"$name" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -print_final_stats=1 "$work" "${seeds[@]}" 2>&1 | tail -n 12
  rm -rf "$work"
done
