#!/usr/bin/env bash
# Builds the panel host program and the TAVO plug-in, and nothing else, and
# starts the main job: the panel host with the plug-in loaded on the
# simulated panel. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default --target tavo-host
exec build/default/host/tavo-host/tavo-host "$@"
