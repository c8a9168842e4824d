#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs every fuzz target for MINUTES minutes, one after the other, starting
# from its seeds in tests/data. Prints the executions per second of each target
# and every finding; a finding is a file to turn into a fixture in tests/data.
#
#   bench/fuzz.sh MINUTES [TARGET...]     TARGET: settingsfile flashfile rtureply tcpreply simrequest trendfile monitorfile
#
# The corpus each run grows is kept in build-fuzz/fuzz-corpus/<target> and
# taken up again by the next run; findings land in build-fuzz/fuzz-findings.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: bench/fuzz.sh MINUTES [TARGET...]" >&2
  exit 2
fi
SECONDS_EACH=$(awk -v m="$1" 'BEGIN { s = int(m * 60 + 0.5); print (s < 1 ? 1 : s) }')
shift
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(settingsfile flashfile rtureply tcpreply simrequest trendfile monitorfile)
fi

scripts/deps.sh fuzz

BUILD=build-fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

CORPUS=$BUILD/fuzz-corpus
FINDINGS=$BUILD/fuzz-findings
LOGS=$BUILD/fuzz-logs
mkdir -p "$CORPUS" "$FINDINGS" "$LOGS"

found=0
printf '\n%-14s %12s %10s %8s %s\n' target executions exec/s corpus findings
for t in "${TARGETS[@]}"; do
  program=$BUILD/fuzz/fuzz_$t
  [ -x "$program" ] || { echo "no fuzz target '$t'" >&2; exit 2; }
  mkdir -p "$CORPUS/$t"
  mapfile -t seeds < "$BUILD/fuzz/fuzz_$t.seeds"
  log=$LOGS/$t.log
  marker=$LOGS/$t.started
  touch "$marker"
  # New inputs go to the first folder only: the seeds in tests/data stay as they are.
  "$program" "$CORPUS/$t" "${seeds[@]}" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$FINDINGS/$t-" >"$log" 2>&1 || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  size=$(find "$CORPUS/$t" -type f | wc -l)
  new=$(find "$FINDINGS" -name "$t-*" -newer "$marker" | wc -l)
  printf '%-14s %12s %10s %8s %s\n' "$t" "${runs:-?}" "${rate:-?}" "$size" "$new"
  if [ "$new" -gt 0 ]; then
    found=1
    find "$FINDINGS" -name "$t-*" -newer "$marker" | sed 's/^/    finding: /'
    grep -m1 -E "ERROR|SUMMARY" "$log" | sed 's/^/    /' || true
  fi
done
echo "logs: $LOGS"
exit $found
