#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (every warning an error), checks the declared style (clang-format over the
# tree, clang-tidy over the files the last change touches) and runs every test
# through CTest.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh

cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
scripts/check-style.sh build-test
ctest --preset dev "$@"
