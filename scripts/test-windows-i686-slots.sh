#!/usr/bin/env bash
# The C slot tests built for 32-bit Windows, run against TAVO.dll exactly as
# a 32-bit Windows host calls it (thiscall slots, host objects written in C),
# in one process under 32-bit Wine through qemu-i386. Slow: the 32-bit Wine
# prefix is made once (minutes), and the one process takes minutes more.
set -euo pipefail
cd "$(dirname "$0")/.."

start=$SECONDS
bash scripts/lib/build-windows-deps.sh i686 >/dev/null
bash scripts/lib/wine-setup.sh 32
echo "test-windows-i686-slots: toolchain and 32-bit prefix ready after $((SECONDS - start)) s"
cmake --workflow --preset windows-i686
echo "test-windows-i686-slots: done after $((SECONDS - start)) s"
