#!/usr/bin/env bash
# Installs what building, testing and running the project needs on a fresh
# Debian 12 machine. Uses sudo when not run as root.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Wine's 32-bit half runs the 32-bit Windows builds (through qemu-i386);
# lld and llvm build the host in the Windows compiler's C++ ABI with clang.
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  ca-certificates build-essential cmake ninja-build pkg-config git \
  clang libclang-rt-14-dev clang-format lld llvm-14 \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  libcurl4-openssl-dev libssl-dev openssl nlohmann-json3-dev \
  libedit-dev \
  python3 stunnel4 iputils-ping procps \
  softhsm2 libengine-pkcs11-openssl opensc \
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 \
  libz-mingw-w64-dev \
  wine64 wine32:i386 qemu-user-static dpkg-dev perl make
