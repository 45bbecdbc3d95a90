#!/usr/bin/env bash
# The real program on a virtual display with a window manager (run through
# tests/desktop/with_wm.sh), driven with the keyboard as a person would:
# which window ends active, what a frame offers, closing and bringing back
# windows, the last window's close, and things other than a state file in
# the state file's place.
set -euo pipefail
prog="$1"
name="desktop smoke"
source "$(dirname "$0")/common.sh"
shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
starts=0
start() {
  starts=$((starts + 1))
  "$prog" >"$tmp/out.log" 2>&1 &
  pid=$!
  wait_for 5 active_is "${1:-Film}" ||
    fail "start $starts: ${1:-Film} window not active ($(xdotool getactivewindow getwindowname 2>/dev/null) is)"
}
quit() {
  xdotool key ctrl+q
  wait_for "${1:-5}" ended || fail "Ctrl+Q did not end the program"
  wait "$pid" || true
}
rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }

# First start and restart: the Film window is in front and active, and no
# frame offers maximise.
start
for w in Film Substrate; do
  id=$(xdotool search --onlyvisible --name "^$w\$" | head -1)
  xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the $w window can be maximised"
  xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q MINIMIZE || fail "the $w window cannot be minimised"
done
normal_rss=$(rss_kb)
quit
start
echo "desktop smoke: Film active at first start and restart"

# Close the Film window; View > Film in the Substrate window's menu bar
# (keyboard: Alt, Right, Right to View, Down, Return on Film) brings it back.
xdotool key alt+F4
wait_for 3 active_is Substrate || fail "Substrate not active after closing Film"
shown Film && fail "Film still shown after its close box"
xdotool key alt; sleep 0.2; xdotool key Right Right Down; sleep 0.2; xdotool key Return
wait_for 3 active_is Film || fail "View > Film did not bring the Film window back"
echo "desktop smoke: View > Film from the Substrate window"

# Close Film, then Substrate: the program quits, and the next start shows the
# Substrate window as it was left, from which Ctrl+Q quits.
xdotool key alt+F4
wait_for 3 active_is Substrate || fail "Substrate not active after closing Film"
xdotool key alt+F4
wait_for 5 ended || fail "closing the last window did not quit"
wait "$pid" || true
start Substrate
shown Film && fail "Film shown though it was closed at the last quit"
quit
echo "desktop smoke: the last window's close quits and comes back"

# A pipe, a folder or a 100 MB file in the state file's place: the start
# takes the factory state at once and Quit ends within a second (the folder,
# which cannot be replaced, once the user quits anyway), without reading the
# big file into memory.
for what in pipe folder big; do
  rm -rf "$file"
  case $what in
    pipe) mkfifo "$file" ;;
    folder) mkdir "$file" ;;
    big) truncate -s 100M "$file" ;;
  esac
  start
  rss=$(rss_kb)
  [ "$rss" -lt $((normal_rss + 20000)) ] || fail "$what: resident memory $rss kB against $normal_rss kB"
  if [ $what = folder ]; then
    # It cannot be replaced: Quit says so, and the user quits anyway.
    xdotool key ctrl+q
    wait_for 5 active_is Quennet || fail "folder: no warning that the state could not be saved"
    xdotool key Tab space
    wait_for 1 ended || fail "Quit Anyway did not end the program"
    wait "$pid" || true
  else
    quit 1
  fi
  case $what in
    folder) [ -d "$file" ] || fail "the folder was replaced" ;;
    *) [ -f "$file" ] && [ "$(stat -c %s "$file")" -lt 2000 ] || fail "$what: not replaced by a state file" ;;
  esac
  echo "desktop smoke: $what in the state file's place: factory start, quit within a second ($rss kB)"
done
echo "desktop smoke: passed"
