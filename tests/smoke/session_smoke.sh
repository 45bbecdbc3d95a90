#!/usr/bin/env bash
# The real program as a client of a desktop session manager (xsm, run through
# tests/desktop/with_wm.sh): a checkpoint saves the settings and the program
# runs on; "Shutdown > With Checkpoint" saves them, the program ends by
# itself and the session manager finishes its shut-down. Where the settings
# cannot be saved (a folder in the file's place), the shut-down brings the
# warning in a window of the program, whose Cancel stops the shut-down; with
# the interact style "None" the program says it in one line on standard
# error and ends with status 1.
set -euo pipefail
prog="$(realpath "$1")"
name="session smoke"
source "$(dirname "$0")/common.sh"
command -v xsm >/dev/null && command -v iceauth >/dev/null ||
  fail "xsm or iceauth is missing (scripts/setup installs them)"

# The program and xsm of the running session; only these are ever ended.
xsm_pid=
trap 'kill $xsm_pid ${pid:-} 2>/dev/null || true; rm -rf "$tmp"' EXIT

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
running() { kill -0 "$pid" 2>/dev/null && xdotool search --onlyvisible --pid "$pid" --name '^Film$' >/dev/null; }
xsm_ended() { ! kill -0 "$xsm_pid" 2>/dev/null; }
# edit VALUE: into the Film window's w field, committed with Return.
edit() {
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Film$' | head -1)"
  wait_for 3 active_is Film || fail "the Film window is not active"
  xdotool key ctrl+a; xdotool type "$1"; xdotool key Return
  sleep 0.5
}
xsm_window() { xdotool search --onlyvisible --name '^xsm: ' | head -1; }
# confirm TITLE [STYLE]: xsm's dialog of that title, with a session name and,
# for a shut-down, the interact style (None, Errors or Any, the default),
# answered with the button at the left of its bottom row.
confirm() {
  local title=$1 style=${2:-Any} id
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
  xdotool mousemove --window "$id" 45 $((HEIGHT - 20)) click 1
}
# shutdown [STYLE]: "Shutdown > With Checkpoint", confirmed.
shutdown_menu() {
  local id; id=$(xsm_window)
  xdotool mousemove --window "$id" 150 50 mousedown 1  # the "Shutdown" menu
  sleep 0.5
  xdotool mousemove --window "$id" 164 75 sleep 0.3 mouseup 1  # "With Checkpoint"
}
shutdown() {
  shutdown_menu
  confirm Shutdown "${1:-Any}"
}
# ends STATUS WHAT: the program ends by itself with that status, and xsm
# finishes its shut-down.
ends() {
  wait_for 5 eval '[ -s "$tmp/status" ]' || fail "$2: the program did not end"
  [ "$(cat "$tmp/status")" = "$1" ] || fail "$2: the program ended with status $(cat "$tmp/status")"
  wait_for 10 xsm_ended || fail "$2: xsm did not finish its shut-down"
}

session 1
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
wait_for 5 eval 'xdotool search --onlyvisible --pid "$pid" --name "^Quennet\$"' ||
  fail "no warning of the program at the shut-down ($(cat "$tmp/out.log"))"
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
shutdown_menu
sleep 1  # xsm asks nothing more after a cancelled shut-down, at most the session name
if xdotool search --onlyvisible --name '^Shutdown$' >/dev/null; then confirm Shutdown; fi
ends 0 "the shut-down after Cancel"
[ -f "$file" ] || fail "the shut-down after Cancel did not save"
echo "$name: after Cancel, the next shut-down saves and ends"

# The warning's other choice lets the shut-down go on: the program ends
# without asking again or saying it a second time.
rm "$file"
mkdir "$file"
session 3
shutdown
wait_for 5 eval 'xdotool search --onlyvisible --pid "$pid" --name "^Quennet\$"' || fail "no warning at the third shut-down"
wait_for 3 active_is Quennet || fail "the warning is not in front"
xdotool key Tab space  # from "Cancel" to "Continue Without Saving"
ends 1 "Continue Without Saving"
[ -s "$tmp/out.log" ] && fail "the failure was said again on standard error: $(cat "$tmp/out.log")"
[ -d "$file" ] || fail "the folder was replaced"
echo "$name: Continue Without Saving lets the shut-down end the program, which tells nothing again"

# Interact style "None": nobody may be asked; one line, status 1.
session 4
shutdown None
ends 1 "the shut-down without interaction"
[ "$(wc -l <"$tmp/out.log")" -eq 1 ] || fail "not one line on standard error: $(cat "$tmp/out.log")"
grep -qF "$file" "$tmp/out.log" || fail "the line does not name the file: $(cat "$tmp/out.log")"
xdotool search --onlyvisible --name '^Quennet$' >/dev/null && fail "a warning came without interaction"
rmdir "$file"
echo "$name: a shut-down without interaction that cannot save says so once, with status 1"
echo "$name: passed"
