#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark; each prints its own figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=build-bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"
echo "== tables"
"$BUILD/bench/bench_tables"
echo "== kdsim pacing (mean time per read transaction against the wire time)"
"$BUILD/bench/bench_sim_pacing"
echo "== link (time per transaction against the wire-time limit, CPU while waiting, TCP rate)"
"$BUILD/bench/bench_link"
echo "== parameter transfer at 19200 baud (time against the wire-time limit)"
"$BUILD/bench/bench_transfer"
echo "== network scan at 19200 baud (empty address against its own cost; 247 addresses with late replies, about 5 minutes)"
"$BUILD/bench/bench_scan"
echo "== parameter report (model, PDF, XLSX for every entry)"
"$BUILD/bench/bench_report"
echo "== link scheduler (read-all with and without it at 19200 baud, poller share of an idle line)"
"$BUILD/bench/bench_scheduler"
echo "== parameter windows (overview, group editor, search, Transmit Group at 19200 baud)"
"$BUILD/bench/bench_edit"
echo "== recovery (100 read-alls cut off by a vanished drive, pty and TCP; open descriptors)"
"$BUILD/bench/bench_recovery"
echo "== stale-reply soak (a million reads with late replies injected; about half an hour)"
"$BUILD/bench/bench_stalesoak"
echo "== stale-reply soak with slow periods (100,000 reads; several replies in a row 1.5 to 10 time-outs late, at random)"
"$BUILD/bench/bench_stalesoak" 100000 slow
echo "== trend recorder (six channels at 19200 baud against the wire-time limit, the largest trend file)"
"$BUILD/bench/bench_trend"
echo "== monitor panel (four channels at 19200 baud against the wire-time limit, 24-hour strip chart redraw, idle CPU, memory over simulated days)"
"$BUILD/bench/bench_monitor"
echo "== trend chart (the largest recording: first draw, zoom and pan steps, cursor readout)"
"$BUILD/bench/bench_trendplot"
echo "== the line's own overhead side by side with libmodbus, kdctl's cycles, start-up (3 rounds, minimum and median)"
"$BUILD/bench/bench_line" 3
