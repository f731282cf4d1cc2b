#!/usr/bin/env bash
# Runs a Windows test program under Wine against the simulated board on a
# COM port:
#   with_board.sh <boardsim_pty> <test.exe> [tool port] [board port]
# socat links two pseudo-terminals; in the Wine prefix one becomes COM<tool
# port> (5 unless given), which the test finds in SERIAL_TOOL_PORT. The
# simulated board (a native program) serves the other end, which is also
# linked as COM<board port> (6 unless given, SERIAL_BOARD_PORT) so that the
# port lists show both ends.
# The board writes its RAM and flash after every change to com_board.bin in
# a folder in memory (/dev/shm where there is one), which the test finds in
# SERIAL_BOARD_DUMP as a Windows path: a write to a disk that is busy
# writing back a build could stall the board's reply past the tools' 50 ms.
# Faults are scripted through com_board.ctl in the current folder (see
# boardsim_pty.cpp). Needs WINEPREFIX (scripts/wine-session sets it).
# Tests that may run at the same time use different port numbers.
set -u
sim_exe=$1
test_exe=$2
tool_port=${3:-5}
board_port=${4:-6}

if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX/dosdevices" ]; then
  echo "with_board: no Wine prefix (run under scripts/wine-session)" >&2
  exit 1
fi
if ! command -v socat >/dev/null 2>&1; then
  echo "with_board: socat is missing" >&2
  exit 1
fi

memory=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then memory=/dev/shm; fi
work=$(mktemp -d "$memory/boardsim.XXXXXX")
socat_pid=""
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  [ -n "$socat_pid" ] && kill "$socat_pid" 2>/dev/null && wait "$socat_pid" 2>/dev/null
  rm -f "$WINEPREFIX/dosdevices/com$tool_port" "$WINEPREFIX/dosdevices/com$board_port"
  rm -rf "$work"
}
trap cleanup EXIT

socat pty,raw,echo=0,link="$work/tool" pty,raw,echo=0,link="$work/board" 2>"$work/socat.log" &
socat_pid=$!
for _ in $(seq 1 100); do
  [ -e "$work/tool" ] && [ -e "$work/board" ] && break
  sleep 0.1
done
if [ ! -e "$work/tool" ] || [ ! -e "$work/board" ]; then
  echo "with_board: socat made no pseudo-terminals" >&2
  cat "$work/socat.log" >&2
  exit 1
fi
ln -sfn "$work/tool" "$WINEPREFIX/dosdevices/com$tool_port"
ln -sfn "$work/board" "$WINEPREFIX/dosdevices/com$board_port"

rm -f com_board.bin com_board.ctl
"$sim_exe" "$work/board" --dump "$work/com_board.bin" --seconds 1800 --control com_board.ctl >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 1 100); do
  grep -q serving "$work/sim.log" 2>/dev/null && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if ! grep -q serving "$work/sim.log" 2>/dev/null; then
  echo "with_board: the simulated board did not start" >&2
  cat "$work/sim.log" >&2
  exit 1
fi

dump_windows="Z:$(printf '%s' "$work/com_board.bin" | tr '/' '\\')"
SERIAL_TOOL_PORT=$tool_port SERIAL_BOARD_PORT=$board_port SERIAL_BOARD_DUMP=$dump_windows wine "$test_exe"
status=$?
exit $status
