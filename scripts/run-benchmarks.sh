#!/usr/bin/env bash
# Builds the bench preset (Release) and runs every benchmark program with
# repetitions, printing the median of each benchmark with its counters.
# BENCH_REPETITIONS (default 9) and BENCH_MIN_TIME (seconds per repetition,
# default 0.2) tune the run; further arguments go to every program, e.g.
#   bash scripts/run-benchmarks.sh --benchmark_filter=ReadTag
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions="${BENCH_REPETITIONS:-9}"
min_time="${BENCH_MIN_TIME:-0.2}"
cmake --preset bench >/dev/null
cmake --build --preset bench
for program in build/bench/bench/*/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo
  echo "== $(basename "$program"): medians of $repetitions repetitions"
  output="$("$program" --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true "$@")"
  grep -E '^Benchmark|_median|ERROR' <<<"$output" || true
done
