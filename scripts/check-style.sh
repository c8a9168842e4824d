#!/usr/bin/env bash
# Checks the declared style: clang-format over every C++ file of the tree, and
# clang-tidy over the C++ files a change touches (those that differ from
# KD_TIDY_BASE, by default the commit before HEAD, plus uncommitted ones).
# scripts/tidy-all.sh runs clang-tidy over the whole tree.
#
#   scripts/check-style.sh [BUILD_DIR]     BUILD_DIR holds compile_commands.json (build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-test}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
unformatted=$(clang-format --dry-run "${sources[@]}" 2>&1 | grep -E '^[^ ].*: warning:' | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "clang-format: these files differ from .clang-format (run clang-format -i on them):" >&2
  echo "$unformatted" >&2
  exit 1
fi
echo "clang-format: ${#sources[@]} files as declared"

base=${KD_TIDY_BASE:-HEAD~1}
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  base=$(git hash-object -t tree /dev/null)
fi
mapfile -t changed < <({ git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)

# A header is checked through the source file of the same name, when there is one.
units=()
for f in "${changed[@]}"; do
  [ -f "$f" ] || continue
  case "$f" in
    *.h) f="${f%.h}.cpp"; [ -f "$f" ] || continue ;;
  esac
  grep -q "\"file\": \"$PWD/$f\"" "$BUILD/compile_commands.json" && units+=("$f")
done
mapfile -t units < <(printf '%s\n' "${units[@]}" | sort -u | sed '/^$/d')
if [ ${#units[@]} -eq 0 ]; then
  echo "clang-tidy: no changed source files since $base"
  exit 0
fi
echo "clang-tidy: ${#units[@]} changed source files since $base"
run-clang-tidy -quiet -p "$BUILD" -j "$(nproc)" "${units[@]/#/$PWD/}" >"$BUILD/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$BUILD/clang-tidy.log" | sort -u >&2
  echo "clang-tidy: findings above (whole output in $BUILD/clang-tidy.log)" >&2
  exit 1
}
echo "clang-tidy: no findings"
