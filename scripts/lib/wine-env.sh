# Sourced by the Wine scripts: the loaders, the prefixes and the settings that
# keep Wine quiet and free of installers.
source "$(dirname "${BASH_SOURCE[0]}")/windows-cache.sh"

export WINEDEBUG=-all
# No Mono or Gecko installer, no menu entries for the programs we run.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

wine_libdir=/usr/lib/wine
wine_version="$(dpkg-query -W -f='${Version}' wine64 2>/dev/null || true)"
if [ -z "$wine_version" ]; then
  echo "wine64 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 127
fi
# A prefix made by one Wine version is upgraded, slowly, by the next: keep
# one per version instead.
wine_prefix64="$windows_cache/wine-$wine_version/prefix64"
wine_prefix32="$windows_cache/wine-$wine_version/prefix-wow64"

# 32-bit programs cannot run natively here, so the 32-bit loader runs under
# qemu-i386. Wine starts each child process with the loader named like its
# own argv[0] in the folder of its own executable: a private copy of the
# loader next to the wrapper wine-q makes every child come back through qemu.
wine32_loader_dir="$windows_cache/wine-$wine_version/loader32"
wine32_wrapper="$wine32_loader_dir/lib/wine/wine-q"

# Starting a Wine process costs seconds when no server runs for its prefix:
# the server, then Wine's own services, start first. The 64-bit runner starts
# a server that stays TAVO_WINE_LINGER seconds (default 30) after the last
# program ends, and starts the services with their output detached, since
# they would otherwise hold the first program's output pipes open until the
# server ends. Neither may keep the lock's descriptor (9) either.
wine_warm_up() {  # PREFIX LOADER
  if WINEPREFIX="$1" "$wine_libdir/wineserver64" -p"${TAVO_WINE_LINGER:-30}" \
       </dev/null >/dev/null 2>&1 9>&-; then
    WINEPREFIX="$1" "$2" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
}

# wine_ensure_prefix BITS PREFIX: makes the prefix on first use.
wine_ensure_prefix() {
  if [ ! -f "$2/.complete" ]; then bash "$(dirname "${BASH_SOURCE[0]}")/wine-setup.sh" "$1"; fi
}
