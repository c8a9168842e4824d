#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, when missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache clang-format clang-tidy
  qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-image-formats-plugins
  libqcustomplot-dev libgif-dev libmodbus-dev libxlsxwriter-dev
  poppler-utils unzip
  xdg-utils xvfb xauth
)

# bench/fuzz.sh also needs clang and its libFuzzer runtime.
if [ "${1:-}" = fuzz ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
