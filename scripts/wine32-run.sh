#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine through qemu-i386 and exits with
# its exit status. Slow: the prefix, made on first use, takes many minutes,
# and so may the first program while Wine's own services start.
# Usage: scripts/wine32-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
wine_run "$wine_prefix32" "$wine32_wrapper" 32 "$@"
