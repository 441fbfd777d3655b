#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev \
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev \
  libzip-dev zipcmp zipmerge ziptool libfreexl-dev libxlsxwriter-dev libssl-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth fonts-dejavu-core python3 python3-openpyxl python3-xlwt >/dev/null
