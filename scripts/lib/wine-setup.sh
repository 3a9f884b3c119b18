#!/usr/bin/env bash
# Makes the Wine prefixes that Windows programs run in, once per Wine version:
# the one for 64-bit programs, the one for 32-bit programs (run through
# qemu-i386) or both (the default). A finished prefix is kept; the runners
# call this when theirs is missing. Progress goes to stderr.
# Usage: scripts/lib/wine-setup.sh [64] [32]
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"

# The private copy of the 32-bit loader, laid out like /usr so that it finds
# the system's i386 libraries and data through the links beside it.
make_loader32() {
  if [ -x "$wine32_wrapper" ]; then return 0; fi
  local missing
  for missing in "$wine_libdir/wine" /usr/bin/qemu-i386-static; do
    if [ ! -x "$missing" ]; then
      echo "$missing is missing (scripts/install-deps.sh installs wine32 and qemu-user-static)" >&2
      exit 127
    fi
  done
  rm -rf "$wine32_loader_dir"
  mkdir -p "$wine32_loader_dir/lib/wine"
  cp "$wine_libdir/wine" "$wine32_loader_dir/lib/wine/wine"
  ln -s "$wine_libdir/wineserver64" "$wine32_loader_dir/lib/wine/wineserver"
  ln -s /usr/lib/i386-linux-gnu "$wine32_loader_dir/lib/i386-linux-gnu"
  ln -s /usr/share "$wine32_loader_dir/share"
  cat >"$wine32_wrapper.new" <<EOF
#!/bin/sh
# The 32-bit Wine loader under qemu. Wine starts its child processes through
# the file of this name beside its loader, so they come back here too.
WINELOADERNOEXEC=1 exec /usr/bin/qemu-i386-static -0 wine-q "$wine32_loader_dir/lib/wine/wine" "\$@"
EOF
  chmod +x "$wine32_wrapper.new"
  mv "$wine32_wrapper.new" "$wine32_wrapper"
}

# make_prefix PREFIX LOADER: runs wineboot once in PREFIX and waits for
# everything it started. A prefix left half-made by a stopped run is redone.
make_prefix() {
  local prefix="$1" loader="$2"
  if [ -f "$prefix/.complete" ]; then return 0; fi
  rm -rf "$prefix"
  mkdir -p "$prefix"
  local start=$SECONDS
  echo "making the Wine prefix $prefix" >&2
  # On a slow or busy machine the first process stops waiting for the
  # set-up it started (after five minutes), reports failure and leaves the
  # set-up running: wait for the server to end and judge the result.
  WINEPREFIX="$prefix" "$loader" wineboot -i >&2 9>&- ||
    echo "wineboot ended early; waiting for the set-up it started" >&2
  WINEPREFIX="$prefix" "$wine_libdir/wineserver64" -w 9>&-
  if [ ! -f "$prefix/drive_c/windows/system32/kernel32.dll" ]; then
    echo "making the Wine prefix $prefix failed" >&2
    exit 1
  fi
  touch "$prefix/.complete"
  echo "made $prefix in $((SECONDS - start)) s" >&2
}

setup64() { make_prefix "$wine_prefix64" "$wine_libdir/wine64"; }
# 32-bit programs run in a 64-bit prefix, as on 64-bit Windows (syswow64):
# the native 64-bit wineboot makes it, 32-bit side included, in seconds,
# where a 32-bit prefix made under qemu took 5 to 60 minutes. A prefix of
# its own, so that the emulated programs never share a server with the
# 64-bit tests.
setup32() {
  make_loader32
  make_prefix "$wine_prefix32" "$wine_libdir/wine64"
  fill_syswow64
}

# wineboot fills syswow64 by starting 32-bit Wine processes, which fails
# without a way to run 32-bit Linux programs directly (no ia32 support or
# binfmt entry for qemu): the folder stays empty and every 32-bit program
# ends with "could not load kernel32.dll". Wine's own 32-bit DLLs and
# programs placed there serve instead; also mends a prefix made that way.
fill_syswow64() {
  local syswow64="$wine_prefix32/drive_c/windows/syswow64"
  local builtin=/usr/lib/i386-linux-gnu/wine/i386-windows
  if [ -f "$syswow64/kernel32.dll" ]; then return 0; fi
  cp "$builtin"/*.dll "$builtin"/*.exe "$syswow64"/
  echo "filled $syswow64 from $builtin" >&2
}

if [ $# -eq 0 ]; then set -- 64 32; fi
for bits in "$@"; do
  case "$bits" in
    64) with_cache_lock "$wine_prefix64.lock" setup64 ;;
    32) with_cache_lock "$wine_prefix32.lock" setup32 ;;
    *) echo "usage: $0 [64] [32]" >&2; exit 2 ;;
  esac
done
