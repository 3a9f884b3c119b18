#!/usr/bin/env bash
# Builds everything and starts the main job: the panel host program with the
# TAVO plug-in loaded on the simulated panel. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default
if [ -x build/default/host/tavo-host/tavo-host ]; then
  exec build/default/host/tavo-host/tavo-host "$@"
fi
exec build/default/host/tavo-smoke/tavo-smoke "$@"
