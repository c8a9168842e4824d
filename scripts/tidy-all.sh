#!/usr/bin/env bash
# clang-tidy over every source file of the tree (about an hour on two cores);
# ./test.sh checks only the files a change touches.
#
#   scripts/tidy-all.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-test}
run-clang-tidy -quiet -p "$BUILD" -j "$(nproc)" "$PWD/(src|cli|sim|tests|bench)/"
