#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine and exits with its exit status.
# The prefix is made on first use (about 20 s).
# Usage: scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
wine_run "$wine_prefix64" "$wine_libdir/wine64" 64 "$@"
