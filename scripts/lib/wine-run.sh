#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine and exits with its exit status.
# The prefix is made on first use (about 20 s). The first run after a pause
# also starts Wine's services (seconds); later runs reuse them (under 1 s on
# an idle machine) while the server lingers (TAVO_WINE_LINGER seconds).
# Usage: scripts/lib/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
wine_ensure_prefix 64 "$wine_prefix64"
with_cache_lock "$wine_prefix64.lock" wine_warm_up "$wine_prefix64" "$wine_libdir/wine64"
WINEPREFIX="$wine_prefix64" exec "$wine_libdir/wine64" "$@"
