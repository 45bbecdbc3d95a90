#!/usr/bin/env bash
# The real program as a client of a desktop session manager (xsm, run through
# tests/desktop/with_wm.sh): a checkpoint that asks for the programs' data
# (save type Both, xsm's default) saves the settings and the program runs on;
# one of save type Local saves nothing; "Shutdown > With Checkpoint" saves
# them, the program ends by itself and the session manager finishes its
# shut-down. Where the settings cannot be saved (a folder in the file's
# place), the shut-down brings the warning in a window of the program, whose
# Cancel stops the shut-down; after "Continue Without Saving" at a checkpoint,
# settings changed since are told at the session's end. With the interact
# style "None" the program says it in one line on standard error and tells
# xsm that the save failed: xsm's "Save Failure" list then either lets the
# shut-down end the program (status 1, no second line) or cancels it.
set -euo pipefail
prog="$(realpath "$1")"
name="session smoke"
source "$(dirname "$0")/common.sh"
command -v xsm >/dev/null && command -v iceauth >/dev/null ||
  fail "xsm or iceauth is missing (scripts/setup installs them)"

# The program and xsm of the running session; only these are ever ended.
xsm_pid=
trap 'end_pids "$xsm_pid" "${pid:-}"; rm -rf "$tmp"' EXIT

# session N: a session of its own (xsm keeps its session files in
# SM_SAVE_DIR and starts the programs of ~/.xsmstartup), with the program as
# its one client; the client records the program's PID and exit status.
session() {
  export HOME="$tmp/home$1" SM_SAVE_DIR="$tmp/home$1"
  mkdir -p "$HOME"
  rm -f "$tmp/pid" "$tmp/status"
  cat >"$HOME/client" <<EOS
#!/bin/sh
"$prog" >"$tmp/out.log" 2>&1 &
echo \$! >"$tmp/pid"
wait \$!
echo \$? >"$tmp/status"
EOS
  chmod +x "$HOME/client"
  echo "$HOME/client" >"$HOME/.xsmstartup"
  xsm >"$tmp/xsm.log" 2>&1 &
  xsm_pid=$!
  wait_for 10 active_is Film || fail "no active Film window ($(cat "$tmp/out.log" "$tmp/xsm.log" 2>&1))"
  pid=$(cat "$tmp/pid")
}

film_w() { od -An -tx1 -j634 -N8 "$file" | tr -d ' \n'; }
# A window of the program with that title is shown.
program_window() { xdotool search --onlyvisible --all --pid "$pid" --name "^$1\$"; }
running() { kill -0 "$pid" 2>/dev/null && program_window Film >/dev/null; }
xsm_ended() { ! kill -0 "$xsm_pid" 2>/dev/null; }
# edit VALUE: into the Film window's w field, committed with Return.
edit() {
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Film$' | head -1)"
  wait_for 3 active_is Film || fail "the Film window is not active"
  xdotool key ctrl+a; xdotool type "$1"; xdotool key Return
  sleep 0.5
}
xsm_window() { xdotool search --onlyvisible --name '^xsm: ' | head -1; }
# confirm TITLE [STYLE [TYPE]]: xsm's dialog of that title, with a session
# name, the interact style (None, Errors or Any, the default) and, for a
# checkpoint, the save type (Local, or Both, the default), answered with the
# button at the left of its bottom row.
confirm() {
  local title=$1 style=${2:-Any} type=${3:-Both} id
  dialog() { xdotool search --onlyvisible --name "^$title\$"; }
  wait_for 5 dialog || fail "no $title dialog of xsm"
  id=$(dialog | head -1)
  xdotool windowactivate --sync "$id"
  xdotool key ctrl+a; xdotool type t
  eval "$(xdotool getwindowgeometry --shell "$id")"
  case $style in
    None) xdotool mousemove --window "$id" 145 $((HEIGHT - 66)) click 1 ;;
    Errors) xdotool mousemove --window "$id" 203 $((HEIGHT - 66)) click 1 ;;
  esac
  [ "$type" = Local ] && xdotool mousemove --window "$id" 150 $((HEIGHT - 91)) click 1
  xdotool mousemove --window "$id" 45 $((HEIGHT - 20)) click 1
}
# shutdown_menu [ITEM]: an item of xsm's "Shutdown" menu, "With Checkpoint"
# (the default) or "Immediately" (the end of the session, with no save
# request before it).
shutdown_menu() {
  local id y=75; id=$(xsm_window)
  [ "${1:-}" = Immediately ] && y=99
  xdotool mousemove --window "$id" 150 50 mousedown 1  # the "Shutdown" menu
  sleep 0.5
  xdotool mousemove --window "$id" 164 $y sleep 0.3 mouseup 1
}
# shutdown [STYLE]: "Shutdown > With Checkpoint", confirmed.
shutdown() {
  shutdown_menu
  confirm Shutdown "${1:-Any}"
}
# After a cancelled shut-down xsm asks nothing more at the next one, at most
# the session name.
shutdown_again() {
  shutdown_menu
  sleep 1
  if xdotool search --onlyvisible --name '^Shutdown$' >/dev/null; then confirm Shutdown; fi
}
checkpoint() {  # checkpoint [STYLE [TYPE]]: "Checkpoint", confirmed
  xdotool mousemove --window "$(xsm_window)" 40 50 click 1
  confirm Checkpoint "${1:-Any}" "${2:-Both}"
}
# save_failure BUTTON: xsm's list of programs that did not report a
# successful save, which names the program, answered with OK or Cancel
# Shutdown.
save_failure() {
  local id
  wait_for 5 eval 'xdotool search --onlyvisible --name "^Save Failure\$"' ||
    fail "xsm was not told that the save failed (no Save Failure list)"
  id=$(xdotool search --onlyvisible --name '^Save Failure$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  case $1 in
    OK) xdotool mousemove --window "$id" 15 $((HEIGHT - 20)) click 1 ;;
    Cancel) xdotool mousemove --window "$id" 120 $((HEIGHT - 20)) click 1 ;;
  esac
}
# one_line WHAT: the program said exactly one line on standard error, which
# names the file.
one_line() {
  [ "$(wc -l <"$tmp/out.log")" -eq 1 ] || fail "$1: not one line on standard error: $(cat "$tmp/out.log")"
  grep -qF "$file" "$tmp/out.log" || fail "$1: the line does not name the file: $(cat "$tmp/out.log")"
}
# ends STATUS WHAT: the program ends by itself with that status, and xsm
# finishes its shut-down.
ends() {
  wait_for 5 eval '[ -s "$tmp/status" ]' || fail "$2: the program did not end"
  [ "$(cat "$tmp/status")" = "$1" ] || fail "$2: the program ended with status $(cat "$tmp/status")"
  wait_for 10 xsm_ended || fail "$2: xsm did not finish its shut-down"
}

session 1
# A checkpoint alone: the edit is saved, the program runs on as it was; a
# checkpoint of save type Local (as GNOME's and KDE Plasma's) saves nothing.
before=$(film_w)
cp "$file" "$tmp/before"
edit 0.3
[ "$(film_w)" = "$before" ] || fail "the edit was saved before the checkpoint"
checkpoint Any Local
sleep 2
cmp -s "$file" "$tmp/before" || fail "a checkpoint of save type Local changed the file"
running || fail "the program did not run on after the Local checkpoint"
echo "$name: a checkpoint of save type Local leaves the file byte for byte"
checkpoint
wait_for 5 eval '[ "$(film_w)" != "$before" ]' || fail "the checkpoint did not save the edit"
sleep 1
running || fail "the program did not run on after the checkpoint"
echo "$name: a checkpoint saves the edit and the program runs on"

# Shutdown > With Checkpoint: the next edit is saved, the program and xsm end.
checkpoint=$(film_w)
edit 0.6
shutdown
ends 0 "the shut-down"
[ "$(film_w)" != "$checkpoint" ] || fail "the shut-down did not save the edit"
echo "$name: a shut-down saves the edit, the program ends by itself and xsm finishes"

# A folder in the file's place: the shut-down brings the warning, in a window
# of the program; Escape (Cancel) stops the shut-down.
rm "$file"
mkdir "$file"
session 2
edit 0.7
shutdown
wait_for 5 program_window Quennet || fail "no warning of the program at the shut-down ($(cat "$tmp/out.log"))"
warning_text
has "$file" "the shut-down"
has "A folder stands in the file's place; it is unchanged" "the shut-down"
has "Cancel stops a log-out" "the shut-down"
sleep 3
running || fail "after Cancel the program is not running with its Film window"
xsm_ended && fail "after Cancel xsm ended"
[ -d "$file" ] && [ -z "$(ls -A "$file")" ] || fail "the folder changed"
[ -s "$tmp/out.log" ] && fail "the warning was also said on standard error: $(cat "$tmp/out.log")"
echo "$name: a shut-down that cannot save warns; Cancel stops it and the program runs on"

# With the folder gone the next shut-down saves, and both end.
rmdir "$file"
xdotool search --onlyvisible --name '^Save Failure$' windowactivate --sync key Return 2>/dev/null || true
shutdown_again
ends 0 "the shut-down after Cancel"
[ -f "$file" ] || fail "the shut-down after Cancel did not save"
echo "$name: after Cancel, the next shut-down saves and ends"

# The warning's other choice lets the shut-down go on: the program ends
# without asking again or saying it a second time.
rm "$file"
mkdir "$file"
session 3
shutdown
wait_for 5 program_window Quennet || fail "no warning at the third shut-down"
wait_for 3 active_is Quennet || fail "the warning is not in front"
xdotool key Tab space  # from "Cancel" to "Continue Without Saving"
ends 1 "Continue Without Saving"
[ -s "$tmp/out.log" ] && fail "the failure was said again on standard error: $(cat "$tmp/out.log")"
[ -d "$file" ] || fail "the folder was replaced"
echo "$name: Continue Without Saving lets the shut-down end the program, which tells nothing again"

# "Continue Without Saving" at a checkpoint, then a new setting: the end of
# the session that cannot save it says so, in one line.
session 4
checkpoint
wait_for 5 program_window Quennet || fail "no warning at the checkpoint"
wait_for 3 active_is Quennet || fail "the checkpoint's warning is not in front"
xdotool key Tab space
wait_for 3 eval '! program_window Quennet' || fail "the checkpoint's warning did not close"
running || fail "the program did not run on after the checkpoint"
edit 0.4
shutdown_menu Immediately
ends 1 "the end of the session after a new setting"
one_line "the end of the session after a new setting"
echo "$name: settings changed since a told failure are told at the end of the session"

# Interact style "None": nobody may be asked; one line, and xsm hears that
# the save failed. Its OK lets the shut-down end the program (status 1, no
# second line) ...
session 5
shutdown None
save_failure OK
ends 1 "the shut-down without interaction"
one_line "the shut-down without interaction"
echo "$name: a shut-down without interaction that cannot save says so once, tells xsm, and ends with status 1"

# ... and its "Cancel Shutdown" lets the program run on.
session 6
shutdown None
save_failure Cancel
sleep 3
running || fail "after Cancel Shutdown the program is not running with its Film window"
xsm_ended && fail "after Cancel Shutdown xsm ended"
one_line "Cancel Shutdown"
program_window Quennet >/dev/null && fail "a warning came without interaction"
rmdir "$file"
shutdown_again
ends 0 "the shut-down after Cancel Shutdown"
[ -f "$file" ] || fail "the shut-down after Cancel Shutdown did not save"
echo "$name: xsm's Cancel Shutdown lets the program run on; the next shut-down saves"
echo "$name: passed"
