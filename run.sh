#!/usr/bin/env bash
# Builds KD Series Orvex and starts it against a virtual drive (kdsim) on a
# pseudo-terminal, with a settings folder of its own so the user's settings stay
# untouched. Without a display it does the same work through kdctl.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)

usage() {
  cat <<'TEXT'
Usage: ./run.sh [--help] [--real [FILE]]

  (no option)   Installs what is missing, builds, starts the virtual drive kdsim on a
                pseudo-terminal and then KD Series Orvex with a fresh settings folder
                of its own. Drive > Go Online/Offline > Accept goes online with the
                virtual drive; nothing needs to be typed.
                Without a display (a server, a container, a remote shell) it reads all
                parameters of the virtual drive into a project file with kdctl instead.

  --real [FILE] Installs, builds and starts the program with YOUR OWN settings
                (~/.config/VANTREL/KD.conf) and no virtual drive, for a real drive:
                connect the drive (RS-232, RS-485 adapter, USB adapter or Ethernet),
                then Drive > Drive communication setup, choose the port (for example
                /dev/ttyUSB0; your user needs to be in the "dialout" group) or the
                drive's IP address, and Accept. FILE is an optional project (.KDS)
                to open at start.

The built programs are in build-run/: kdorvex (the program), kdctl (command line,
kdctl --help) and sim/kdsim (the virtual drive, see README.md).
TEXT
}

MODE=demo
if [ $# -gt 0 ]; then
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --real) MODE=real; shift ;;
    *) echo "run.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
fi

scripts/deps.sh

BUILD="$ROOT/build-run"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

have_display() {
  [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
}

if [ "$MODE" = real ]; then
  if ! have_display; then
    echo "run.sh: no display is available; start the program on a desktop, or use kdctl ($BUILD/cli/kdctl --help)." >&2
    exit 1
  fi
  exec "$BUILD/kdorvex" "$@"
fi

# The demonstration: a private folder for the virtual drive's announcement, the
# program's settings and the project files.
DEMO=$(mktemp -d "${TMPDIR:-/tmp}/kdorvex-demo.XXXXXX")
chmod 700 "$DEMO"
mkdir -m 700 "$DEMO/run" "$DEMO/settings"
export KD_RUNTIME_DIR="$DEMO/run"
export KD_SETTINGS_DIR="$DEMO/settings"

SIM_OUT="$DEMO/kdsim.out"
"$BUILD/sim/kdsim" --pty --pace --baud 19200 --stations 1,2,5 --rtu-tcp 127.0.0.1:0 < /dev/null > "$SIM_OUT" 2> "$DEMO/kdsim.log" &
SIM_PID=$!
cleanup() {
  kill "$SIM_PID" 2>/dev/null || true
  wait "$SIM_PID" 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 1 100); do
  grep -q '^READY' "$SIM_OUT" 2>/dev/null && break
  if ! kill -0 "$SIM_PID" 2>/dev/null; then
    echo "run.sh: the virtual drive did not start:" >&2
    cat "$DEMO/kdsim.log" >&2
    exit 1
  fi
  sleep 0.1
done
PTY=$(sed -n 's/^PTY //p' "$SIM_OUT" | head -n 1)
if [ -z "$PTY" ]; then
  echo "run.sh: the virtual drive did not report its device" >&2
  exit 1
fi
echo "Virtual drives kdsim (stations 1, 2 and 5, 19200 baud, even parity) on $PTY"
# The same drives behind a serial device server: RTU frames over TCP.
RTUTCP=$(sed -n 's/^RTUTCP //p' "$SIM_OUT" | head -n 1)
if [ -n "$RTUTCP" ]; then
  echo "The same drives as MODBUS RTU over TCP on $RTUTCP (communication setup, page \"MODBUS RTU over TCP\": host ${RTUTCP%:*}, port ${RTUTCP##*:})"
fi

# The program's communication settings point at the virtual drive.
cat > "$KD_SETTINGS_DIR/KD.ini" <<INI
[COM]
SETTINGS\\SETUP\\PORTNAME=$PTY
INI

if have_display; then
  echo "Starting KD Series Orvex with the settings in $KD_SETTINGS_DIR"
  echo "Go online with Drive > Go Online/Offline > Accept."
  echo "Drive > Back up all drives takes the line of stations 1,2,5 into a folder; View > Communication Traffic shows the line."
  "$BUILD/kdorvex" "$@" || true
  echo "Project files of this session, if you saved any, are in your chosen folder; settings were in $DEMO."
  exit 0
fi

echo
echo "No display is available (no DISPLAY or WAYLAND_DISPLAY): doing the same job with kdctl."
KDCTL="$BUILD/cli/kdctl"
PROJECT="$DEMO/virtual-drive.KDS"
"$KDCTL" identify --port "$PTY"
"$KDCTL" read "$PROJECT" --port "$PTY"
COUNT=$(grep -c '^[A-Z0-9]*=.*;' "$PROJECT" || true)
echo
echo "Read all parameters of the virtual drive into $PROJECT ($COUNT parameter lines)."
echo
echo "The drive's fault log (kdctl faults; kdctl status prints its status, inputs and outputs):"
"$KDCTL" faults --port "$PTY"
echo "Show it with:   $KDCTL show $PROJECT"
echo
echo "The drive's counters (kdctl status):"
"$KDCTL" status --port "$PTY" | sed -n '/^Counters/,/^$/p'
echo "The line of drives 1, 2 and 5 backed up into $DEMO/line (kdctl backup), then compared (kdctl compare-line):"
"$KDCTL" backup --stations 1,2,5 --dir "$DEMO/line" --port "$PTY" || true
"$KDCTL" compare-line --dir "$DEMO/line" --port "$PTY" > /dev/null && echo "The line equals its backup."
echo
echo "One request and its reply as the line carries them (kdctl --trace -):"
"$KDCTL" reg get 3303 --port "$PTY" --trace -
if [ -n "$RTUTCP" ]; then
  echo
  echo "The same drive through the RTU over TCP server (kdctl identify --rtu-tcp $RTUTCP):"
  "$KDCTL" identify --rtu-tcp "$RTUTCP"
fi
echo
echo "Five samples of the drive's output frequency and motor current, as the monitor panel converts them:"
"$KDCTL" watch "Output Frequency" "Motor Current" --count 5 --interval 200 --port "$PTY" || true
echo "On a desktop, run ./run.sh there to open the program with a virtual drive,"
echo "or open this project in the program with File > Open... ."
