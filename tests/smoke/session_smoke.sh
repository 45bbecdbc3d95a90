#!/usr/bin/env bash
# The real program as a client of a desktop session manager (xsm, run through
# tests/desktop/with_wm.sh): a checkpoint saves the settings and the program
# runs on; "Shutdown > With Checkpoint" saves them, the program ends by
# itself and the session manager finishes its shut-down.
set -euo pipefail
prog="$(realpath "$1")"
name="session smoke"
source "$(dirname "$0")/common.sh"
command -v xsm >/dev/null && command -v iceauth >/dev/null ||
  fail "xsm or iceauth is missing (scripts/setup installs them)"

# xsm starts the programs of ~/.xsmstartup and keeps its session files in
# SM_SAVE_DIR; the program's exit status is recorded beside them.
export HOME="$tmp/home" SM_SAVE_DIR="$tmp/home"
mkdir -p "$HOME"
cat >"$tmp/client" <<EOS
#!/bin/sh
"$prog" >"$tmp/out.log" 2>&1
echo \$? >"$tmp/status"
EOS
chmod +x "$tmp/client"
echo "$tmp/client" >"$HOME/.xsmstartup"
xsm >"$tmp/xsm.log" 2>&1 &
xsm_pid=$!
trap 'kill $xsm_pid 2>/dev/null || true; pkill -f "^$prog" 2>/dev/null || true; rm -rf "$tmp"' EXIT
wait_for 10 active_is Film || fail "no active Film window ($(cat "$tmp/out.log" "$tmp/xsm.log"))"
pid=$(pgrep -f "^$prog" | head -1)

film_w() { od -An -tx1 -j634 -N8 "$file" | tr -d ' \n'; }
running() { kill -0 "$pid" 2>/dev/null && xdotool search --onlyvisible --name '^Film$' >/dev/null; }
# edit VALUE: into the Film window's w field, committed with Return.
edit() {
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Film$' | head -1)"
  wait_for 3 active_is Film || fail "the Film window is not active"
  xdotool key ctrl+a; xdotool type "$1"; xdotool key Return
  sleep 0.5
}
xsm_window() { xdotool search --onlyvisible --name '^xsm: ' | head -1; }
# confirm TITLE: xsm's dialog of that title, answered with the
# button at the left of its bottom row (after a session name on the first).
confirm() {
  local title=$1 id
  dialog() { xdotool search --onlyvisible --name "^$title\$"; }
  wait_for 5 dialog || fail "no $title dialog of xsm"
  id=$(dialog | head -1)
  xdotool windowactivate --sync "$id"
  xdotool key ctrl+a; xdotool type t
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove --window "$id" 45 $((HEIGHT - 20)) click 1
}

# A checkpoint alone: the edit is saved, the program runs on as it was.
before=$(film_w)
edit 0.3
[ "$(film_w)" = "$before" ] || fail "the edit was saved before the checkpoint"
xdotool mousemove --window "$(xsm_window)" 40 50 click 1  # "Checkpoint"
confirm Checkpoint
wait_for 5 eval '[ "$(film_w)" != "$before" ]' || fail "the checkpoint did not save the edit"
sleep 1
running || fail "the program did not run on after the checkpoint"
echo "$name: a checkpoint saves the edit and the program runs on"

# Shutdown > With Checkpoint: the next edit is saved, the program and xsm end.
checkpoint=$(film_w)
edit 0.6
id=$(xsm_window)
xdotool mousemove --window "$id" 150 50 mousedown 1  # the "Shutdown" menu
sleep 0.5
xdotool mousemove --window "$id" 164 75 sleep 0.3 mouseup 1  # "With Checkpoint"
confirm Shutdown
wait_for 5 ended || fail "the program did not end at the shut-down"
[ "$(cat "$tmp/status")" = 0 ] || fail "the program ended with status $(cat "$tmp/status")"
[ "$(film_w)" != "$checkpoint" ] || fail "the shut-down did not save the edit"
wait_for 10 eval '! kill -0 $xsm_pid 2>/dev/null' || fail "xsm did not finish its shut-down"
echo "$name: a shut-down saves the edit, the program ends by itself and xsm finishes"
echo "$name: passed"
