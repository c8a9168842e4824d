#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh

cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev "$@"
