#!/usr/bin/env bash
# Installs what building, testing and running the project needs on a fresh
# Debian 12 machine. Uses sudo when not run as root.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  ca-certificates build-essential cmake ninja-build pkg-config git \
  clang libclang-rt-14-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  libcurl4-openssl-dev libssl-dev openssl nlohmann-json3-dev \
  libreadline-dev \
  python3 stunnel4 iputils-ping procps \
  softhsm2 libengine-pkcs11-openssl opensc
