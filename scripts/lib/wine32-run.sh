#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine through qemu-i386 and exits with
# its exit status. Slow: each program takes a few minutes under emulation
# (the prefix, made natively on first use, takes seconds).
# Usage: scripts/lib/wine32-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
wine_ensure_prefix 32 "$wine_prefix32"
# Under emulation each of Wine's own service processes, which a session
# starts through wineboot, costs minutes: programs run without them, so
# nothing that needs a Windows service (networking, the process list) works.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;wineboot.exe=d"
WINEPREFIX="$wine_prefix32" exec "$wine32_wrapper" "$@"
