#!/usr/bin/env bash
# scripts/sim-board started again on a port its board still serves refuses
# with a message and leaves the first board's link alone; once the first
# has ended the port is free again and mapped as before it started.
#   sim_board_twice.sh <scripts/sim-board> <boardsim_pty>
set -u
script=$1
export SIM_BOARD_PTY=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/sim_board_twice.XXXXXX")
export WINEPREFIX=$work/prefix
mkdir -p "$WINEPREFIX/dosdevices"
ln -s /dev/null "$WINEPREFIX/dosdevices/com6"
first=""
fail() {
  echo "FAIL: $*" >&2
  [ -n "$first" ] && kill "$first" 2>/dev/null
  rm -rf "$work"
  exit 1
}

# Starts the script on COM6 in the background (its process in $first) and
# waits until its board serves the port.
start_board() {
  "$script" 6 >"$work/$1.log" 2>&1 &
  first=$!
  for _ in $(seq 1 100); do
    grep -q "answers on COM6" "$work/$1.log" && return 0
    sleep 0.1
  done
  fail "the board did not start ($1): $(cat "$work/$1.log")"
}

start_board first
link=$(readlink "$WINEPREFIX/dosdevices/com6")

timeout 5 "$script" 6 >"$work/second.log" 2>&1
code=$?
[ "$code" = 1 ] || fail "the second start ended with $code: $(cat "$work/second.log")"
grep -q "served by a simulated board already (process $first)" "$work/second.log" ||
  fail "no message: $(cat "$work/second.log")"
[ "$(readlink "$WINEPREFIX/dosdevices/com6")" = "$link" ] || fail "the first board's link was changed"
kill -0 "$first" 2>/dev/null || fail "the first board ended"

kill -TERM "$first"
wait "$first"
first=""
[ "$(readlink "$WINEPREFIX/dosdevices/com6")" = /dev/null ] || fail "COM6 not mapped back"

# A link left by a board that ended without cleaning up is no board: the
# next start takes the port, and ends leaving no link to the gone line.
dead=$work/sim-board.gone
mkdir -p "$dead"
echo 999999 >"$dead/pid"
rm -f "$WINEPREFIX/dosdevices/com6"
ln -s "$dead/tool" "$WINEPREFIX/dosdevices/com6"
start_board third
kill -TERM "$first"
wait "$first"
first=""
[ -e "$WINEPREFIX/dosdevices/com6" ] || [ -L "$WINEPREFIX/dosdevices/com6" ] && fail "a stale link was given back"
rm -rf "$work"
echo "sim-board: one board per port"
