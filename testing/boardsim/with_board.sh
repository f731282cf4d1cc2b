#!/usr/bin/env bash
# Runs a Windows test program under Wine against the simulated board on a
# COM port:
#   with_board.sh <boardsim_pty> <test.exe> [tool port] [board port]
# The simulated board (a native program) makes a pseudo-terminal and serves
# the protocol on it; in the Wine prefix its terminal becomes COM<tool port>
# (5 unless given), which the test finds in SERIAL_TOOL_PORT. A second
# terminal that nobody answers on becomes COM<board port> (6 unless given,
# SERIAL_BOARD_PORT), so that the port lists show two ports that open.
# The board writes its RAM and flash after every change to com_board.bin in
# a folder in memory (/dev/shm where there is one), which the test finds in
# SERIAL_BOARD_DUMP as a Windows path: a write to a disk that is busy
# writing back a build could stall the board's reply past the tools' 50 ms.
# Every planted breakpoint byte the board executes is a violation: the board
# appends it to com_board.violations beside its memory (SERIAL_BOARD_VIOLATIONS,
# for the test to check each of its tests), and a run with any fails here.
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
memory=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then memory=/dev/shm; fi
work=$(mktemp -d "$memory/boardsim.XXXXXX")
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -f "$WINEPREFIX/dosdevices/com$tool_port" "$WINEPREFIX/dosdevices/com$board_port"
  rm -rf "$work"
}
trap cleanup EXIT

rm -f com_board.bin com_board.ctl
"$sim_exe" "$work/tool" --spare "$work/spare" --dump "$work/com_board.bin" \
  --violations "$work/com_board.violations" --seconds 1800 --control com_board.ctl >"$work/sim.log" 2>&1 &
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

ln -sfn "$work/tool" "$WINEPREFIX/dosdevices/com$tool_port"
ln -sfn "$work/spare" "$WINEPREFIX/dosdevices/com$board_port"

windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
SERIAL_TOOL_PORT=$tool_port SERIAL_BOARD_PORT=$board_port SERIAL_BOARD_DUMP=$(windows_path "$work/com_board.bin") \
  SERIAL_BOARD_VIOLATIONS=$(windows_path "$work/com_board.violations") wine "$test_exe"
status=$?
if [ -s "$work/com_board.violations" ]; then
  echo "with_board: the simulated board executed planted breakpoint bytes:" >&2
  cat "$work/com_board.violations" >&2
  [ "$status" -eq 0 ] && status=1
fi
exit $status
