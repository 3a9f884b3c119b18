#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time,
# starting from its seed corpus in fuzz/corpus/<target>/.
#
#   scripts/run-fuzzers.sh [target...]     every target, or the ones named
#
# FUZZ_SECONDS sets the time per target (default 25, which CI uses; run by
# hand with FUZZ_SECONDS=300 or more for a longer search). FUZZ_CORPUS_OUT,
# when set, names a folder that keeps each target's grown corpus. A crash
# prints the fuzzer's whole report and leaves the input that caused it in
# build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-25}"
shopt -s nullglob
sources=()
targets=()
for source in fuzz/plugin/*/*.cpp fuzz/agent/*.cpp; do
  name="$(basename "$source" .cpp)"
  if [ "$#" -eq 0 ] || [[ " $* " == *" $name "* ]]; then
    sources+=("$source")
    targets+=("$name")
  fi
done
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no fuzz target named: $*" >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
# Only the fuzz targets: the rest of the tree is not meant for this build.
cmake --build --preset fuzz --target "${targets[@]}"

artifacts="build/fuzz/artifacts"
mkdir -p "$artifacts"
for source in "${sources[@]}"; do
  name="$(basename "$source" .cpp)"
  work="$(mktemp -d)"
  corpus="$work/corpus"
  if [ -n "${FUZZ_CORPUS_OUT:-}" ]; then corpus="$FUZZ_CORPUS_OUT/$name"; fi
  mkdir -p "$corpus"
  seeds=()
  if [ -d "fuzz/corpus/$name" ]; then seeds=("fuzz/corpus/$name"); fi
  # A target's .options file (the [libfuzzer] section's "name = value"
  # lines, as OSS-Fuzz writes them) adds flags, such as a larger max_len.
  options=()
  if [ -f "${source%.cpp}.options" ]; then
    while IFS= read -r line; do
      if [[ "$line" =~ ^[[:space:]]*([a-z_]+)[[:space:]]*=[[:space:]]*([^[:space:]]+) ]]; then
        options+=("-${BASH_REMATCH[1]}=${BASH_REMATCH[2]}")
      fi
    done <"${source%.cpp}.options"
  fi
  echo "fuzzing $name for ${seconds}s ${options[*]}"
  if ! "build/fuzz/${source%.cpp}" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
      "${options[@]}" -artifact_prefix="$artifacts/$name-" "$corpus" "${seeds[@]}" >"$work/log" 2>&1; then
    cat "$work/log"
    rm -rf "$work"
    exit 1
  fi
  # The final line and the number of runs, for the record.
  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "$work/log"
  rm -rf "$work"
done
