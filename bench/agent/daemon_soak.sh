#!/usr/bin/env bash
# Builds certkeep in the bench preset (Release) and runs the daemon soak with
# it for two minutes; arguments go to the soak (bench/agent/daemon_soak.py):
#   bash bench/agent/daemon_soak.sh              # about 24 passes
#   bash bench/agent/daemon_soak.sh --quick      # about 5 passes
#   bash bench/agent/daemon_soak.sh --per-pass   # every pass's sample as well
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target certkeep
python3 bench/agent/daemon_soak.py --certkeep build/bench/agent/certkeep "$@"
