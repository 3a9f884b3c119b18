#!/usr/bin/env bash
# Builds the libraries the Windows builds link statically, with the MinGW-w64
# toolchains in cmake/toolchains:
#   i686:   GoogleTest
#   x86_64: GoogleTest, OpenSSL and libcurl (HTTP and HTTPS only, decoding
#           compressed answers with the static libz of libz-mingw-w64-dev)
# GoogleTest comes from the installed googletest package; OpenSSL and curl
# from Debian's source packages, at the versions of the installed libssl-dev
# and libcurl4-openssl-dev. Each library lands in a folder of the cache keyed
# by its version, the compiler's version and this recipe's, and is reused
# from there; the cache lives outside the clone (lib/windows-cache.sh).
#
# OpenSSL and curl keep their licence texts and source version in
# PREFIX/share/licenses/NAME for the release packages.
#
# Prints one line per library, "TRIPLE NAME PREFIX", and lists the prefixes
# in deps/TRIPLE/find-roots.txt in the cache, where the toolchain files find
# them. Progress goes to stderr. JOBS sets the parallel jobs (default: nproc).
# Usage: scripts/lib/build-windows-deps.sh [i686] [x86_64]     (default: both)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/windows-cache.sh"
toolchains="$(cd "$here/../../cmake/toolchains" && pwd)"
jobs="${JOBS:-$(nproc)}"
# Raised whenever a build below changes, so cached results are rebuilt.
recipe=1

log() { echo "build-windows-deps: $*" >&2; }
fail() { log "$*"; exit 1; }

installed_version() {  # PACKAGE [FIELD]: version of an installed package
  dpkg-query -W -f="\${${2:-Version}}" "$1" 2>/dev/null ||
    fail "$1 is not installed (scripts/install-deps.sh installs it)"
}

# --- Debian source packages, fetched with a private apt state -------------
# Source entries mirror the machine's Debian package sources as apt itself
# reads them (.list or deb822 files alike), in a private apt configuration
# under the cache: the machine's own apt setup is left as it is.
apt_dir="$windows_cache/apt"
apt_options=(-o Dir::Etc::SourceList=/dev/null
             -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
             -o Dir::State::Lists="$apt_dir/lists"
             -o Dir::Cache="$apt_dir/cache")
if [ "$(id -u)" -eq 0 ]; then apt_options+=(-o APT::Sandbox::User=root); fi

write_source_entries() {
  local uri suite component
  declare -A components=()
  while read -r uri suite component; do
    components["$uri $suite"]+=" $component"
  done < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
             'Origin: Debian' 'Identifier: Packages' | sort -u)
  if [ ${#components[@]} -eq 0 ]; then
    fail "apt knows no Debian package source (run apt-get update first)"
  fi
  local key
  for key in "${!components[@]}"; do
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\nSigned-By: %s\n\n' \
      "${key% *}" "${key#* }" "${components[$key]}" \
      /usr/share/keyrings/debian-archive-keyring.gpg
  done
}

# The lists are refreshed at most every half hour: each library's build runs
# in a subshell of its own, so a flag would not survive.
prepare_sources() {
  local stamp="$apt_dir/lists/updated"
  if [ -n "$(find "$stamp" -mmin -30 2>/dev/null)" ]; then return 0; fi
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  write_source_entries >"$apt_dir/sources.list.d/debian-src.sources"
  log "updating the source package lists"
  apt-get "${apt_options[@]}" -q update >&2
  touch "$stamp"
}

# Versions of a source package that the lists offer, newest first.
source_versions() {
  local versions=() version i
  for version in $(apt-cache "${apt_options[@]}" showsrc --only-source "$1" 2>/dev/null |
                     sed -n 's/^Version: //p' | sort -u); do
    for ((i = ${#versions[@]}; i > 0; i--)); do
      dpkg --compare-versions "$version" gt "${versions[i - 1]}" || break
      versions[i]="${versions[i - 1]}"
    done
    versions[i]="$version"
  done
  printf '%s\n' "${versions[@]}"
}

# fetch_source PACKAGE VERSION DIR: unpacks that source package, with
# Debian's patches applied, into DIR; fails if the archive cannot serve it.
fetch_source() {
  local package="$1" version="$2" dir="$3"
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && apt-get "${apt_options[@]}" -q source "$package=$version" >&2) || return 1
  local unpacked
  unpacked="$(find "$dir" -mindepth 1 -maxdepth 1 -type d)"
  [ -n "$unpacked" ] && mv "$unpacked" "$dir/source"
}

# --- the cache --------------------------------------------------------------
# cached_build TRIPLE NAME KEY BUILDER [ARGS]: makes sure the cache holds
# deps/TRIPLE/NAME-KEY, running "BUILDER PREFIX WORK ARGS" to fill it when it
# is missing, and prints its path. A stopped build leaves nothing behind that
# counts as done.
cached_build() {
  local triple="$1" name="$2" key="$3" builder="$4"
  shift 4
  local dest="$windows_cache/deps/$triple/$name-$key"
  with_cache_lock "$dest.lock" fill_cache "$dest" "$builder" "$@" || return
  echo "$dest"
}

fill_cache() {
  local dest="$1" builder="$2"
  shift 2
  if [ -d "$dest" ]; then return 0; fi
  local work="$dest.work" start=$SECONDS
  rm -rf "$work" "$dest.partial"
  mkdir -p "$work"
  log "building $(basename "$dest")"
  local status=0
  "$builder" "$dest.partial" "$work" "$@" || status=$?
  if [ $status -ne 0 ]; then
    log "building $(basename "$dest") failed"
    rm -rf "$work" "$dest.partial"
    return $status
  fi
  mv "$dest.partial" "$dest"
  rm -rf "$work"
  log "built $(basename "$dest") in $((SECONDS - start)) s"
}

# --- licence texts -----------------------------------------------------------
# The release packages ship the licence texts of what is linked in, as the
# source package carries them: its licence files and Debian's copyright file
# go into PREFIX/share/licenses/PACKAGE, with the source version built.
licences_dir() { echo "$1/share/licenses/$2"; }  # PREFIX PACKAGE

keep_licences() {  # SOURCE PREFIX PACKAGE VERSION
  local dir file
  dir="$(licences_dir "$2" "$3")"
  mkdir -p "$dir.partial"
  for file in "$1"/LICENSE* "$1"/COPYING* "$1"/debian/copyright; do
    if [ -f "$file" ]; then cp "$file" "$dir.partial/$(basename "$file")"; fi
  done
  echo "$4" >"$dir.partial/source-version"
  rm -rf "$dir"
  mv "$dir.partial" "$dir"
}

# A build cached before the licence texts were kept gets them from the same
# source package version, fetched once more.
fetch_licences() {  # PREFIX PACKAGE VERSION
  if [ -d "$(licences_dir "$1" "$2")" ]; then return 0; fi
  prepare_sources
  local work="$1.licences"
  fetch_source "$2" "$3" "$work" || fail "the archive no longer serves $2 $3 for its licence texts"
  keep_licences "$work/source" "$1" "$2" "$3"
  rm -rf "$work"
}

ensure_licences() {  # PREFIX PACKAGE VERSION
  if [ -d "$(licences_dir "$1" "$2")" ]; then return 0; fi
  with_cache_lock "$1.lock" fetch_licences "$@"
}

# build_from_debian_source TRIPLE PACKAGE BINARY KEY_SUFFIX BUILDER [ARGS]:
# builds the source package at the version of the installed BINARY package;
# when the archive no longer serves that version, the newest one it does
# (only a failed download moves on to another version, never a failed build).
# The cache entry for the installed version is a link to the build, so a
# warm cache is found without the network.
build_from_debian_source() {
  local triple="$1" package="$2" binary="$3" suffix="$4" builder="$5"
  shift 5
  local wanted link version dest status
  wanted="$(installed_version "$binary" source:Version)"
  link="$windows_cache/deps/$triple/$package-$wanted$suffix"
  if [ -d "$link" ]; then
    dest="$(readlink -f "$link")"
    version="$(basename "$dest")"
    version="${version#"$package-"}"
    ensure_licences "$dest" "$package" "${version%"$suffix"}"
    echo "$dest"
    return 0
  fi
  prepare_sources
  for version in "$wanted" $(source_versions "$package" | grep -vxF "$wanted"); do
    status=0
    dest="$(cached_build "$triple" "$package" "$version$suffix" \
              fetch_and_build "$package" "$version" "$builder" "$@")" || status=$?
    if [ $status -eq 0 ]; then
      if [ "$version" != "$wanted" ]; then
        log "warning: $package $wanted is not served by the archive; built $version instead"
        ln -sfn "$(basename "$dest")" "$link"
      fi
      ensure_licences "$dest" "$package" "$version"
      echo "$dest"
      return 0
    fi
    if [ $status -ne "$not_served" ]; then fail "$package $version did not build"; fi
  done
  fail "the archive serves no version of the $package source package"
}

not_served=3
fetch_and_build() {  # PREFIX WORK PACKAGE VERSION BUILDER [ARGS]
  local prefix="$1" work="$2" package="$3" version="$4" builder="$5"
  shift 5
  if ! fetch_source "$package" "$version" "$work"; then
    log "the archive does not serve $package $version"
    return "$not_served"
  fi
  "$builder" "$prefix" "$work/source" "$@" && keep_licences "$work/source" "$prefix" "$package" "$version"
}

# --- the builds -------------------------------------------------------------
cmake_build() {  # TOOLCHAIN PREFIX SOURCE BUILD [CMAKE OPTIONS]
  local toolchain="$1" prefix="$2" source="$3" build="$4"
  shift 4
  cmake -S "$source" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchains/$toolchain" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2 &&
    cmake --build "$build" -j "$jobs" >&2 &&
    cmake --install "$build" >&2
}

build_googletest() {  # PREFIX WORK TOOLCHAIN
  cmake_build "$3" "$1" /usr/src/googletest "$2/build" -DBUILD_GMOCK=ON
}

build_openssl() {  # PREFIX SOURCE TRIPLE
  local prefix="$1" triple="$3"
  # The folders compiled into the library are the ones Windows builds of
  # OpenSSL use, where only administrators write, not this machine's install
  # prefix (which Windows would read as a folder on the current drive).
  # Configure cannot be given Windows paths, so make is; no-dso: no engine
  # or provider is loaded from any of them.
  local windows_dirs=(OPENSSLDIR="C:/Program Files/Common Files/SSL"
                      ENGINESDIR="C:/Program Files/OpenSSL/lib/engines-3"
                      MODULESDIR="C:/Program Files/OpenSSL/lib/ossl-modules")
  (cd "$2" && ./Configure mingw64 no-shared no-dso no-tests --prefix="$prefix" --libdir=lib \
     CC="$triple-gcc-posix" AR="$triple-ar" RANLIB="$triple-ranlib" RC="$triple-windres" >&2 &&
   make -j "$jobs" "${windows_dirs[@]}" build_sw >&2 && make install_sw >&2)
}

build_curl() {  # PREFIX SOURCE TOOLCHAIN OPENSSL_PREFIX
  cmake_build "$3" "$1" "$2" "$2/build-windows" \
    -DMINGW_EXTRA_FIND_ROOTS="$4" -DOPENSSL_ROOT_DIR="$4" -DOPENSSL_USE_STATIC_LIBS=ON \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
    -DHTTP_ONLY=ON -DCURL_USE_OPENSSL=ON -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF \
    -DUSE_NGHTTP2=OFF -DCURL_ZLIB=ON -DZLIB_USE_STATIC_LIBS=ON -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
}

# --- per target -----------------------------------------------------------
deps_for() {  # ARCH
  local arch="$1" triple toolchain compiler_package
  case "$arch" in
    i686) triple=i686-w64-mingw32 compiler_package=g++-mingw-w64-i686-posix ;;
    x86_64) triple=x86_64-w64-mingw32 compiler_package=g++-mingw-w64-x86-64-posix ;;
    *) echo "usage: $0 [i686] [x86_64]" >&2; exit 2 ;;
  esac
  toolchain="mingw-$arch.cmake"
  local suffix prefix roots=()
  suffix="-gcc$(installed_version "$compiler_package")-r$recipe"

  prefix="$(cached_build "$triple" googletest "$(installed_version googletest)$suffix" \
              build_googletest "$toolchain")" || fail "GoogleTest for $triple failed"
  roots+=("$prefix")
  echo "$triple googletest $prefix"

  if [ "$arch" = x86_64 ]; then
    local openssl curl
    openssl="$(build_from_debian_source "$triple" openssl libssl-dev "$suffix" \
                 build_openssl "$triple")"
    roots+=("$openssl")
    echo "$triple openssl $openssl"
    # curl's key names the OpenSSL and the zlib it was built against.
    curl="$(build_from_debian_source "$triple" curl libcurl4-openssl-dev \
              "-$(basename "$openssl")-zlib$(installed_version libz-mingw-w64-dev)" \
              build_curl "$toolchain" "$openssl")"
    roots+=("$curl")
    echo "$triple curl $curl"
  fi
  printf '%s\n' "${roots[@]}" >"$windows_cache/deps/$triple/find-roots.txt"
}

if [ $# -eq 0 ]; then set -- i686 x86_64; fi
for arch in "$@"; do deps_for "$arch"; done
