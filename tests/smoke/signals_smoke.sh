#!/usr/bin/env bash
# The real program and what would otherwise end it or destroy something (run
# through tests/desktop/with_wm.sh): a file-size limit makes a write fail, it
# does not end the program, and a Quit that cannot save says so; SIGTERM,
# SIGHUP and SIGINT are the Quit command,
# also while the save dialog is open; a link to a device node in the state
# file's place leaves the node as it was.
set -euo pipefail
prog="$(realpath "$1")"
name="signals smoke"
source "$(dirname "$0")/common.sh"
cd "$tmp"  # where the save dialog opens

# start [LIMIT [LAUNCHER...]]: the program, under the file-size limit
# `ulimit -f LIMIT` (bash counts 1024-byte blocks; "unlimited" for none),
# started through LAUNCHER.
start() {
  local blocks="${1:-unlimited}"
  shift || true
  (
    ulimit -f "$blocks"
    exec "$@" "$prog"
  ) >"$tmp/out.log" 2>&1 &
  pid=$!
  wait_for 5 active_is Film || fail "no active Film window ($(xdotool getactivewindow getwindowname 2>&1), $(cat "$tmp/out.log"))"
}
# finish WHAT: the program ends by itself, with exit status 0.
finish() {
  wait_for 5 ended || fail "$1: the program did not end"
  local rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "$1: exit status $rc"
}
# The film's composition w in the state file, as bytes.
film_w() { od -An -tx1 -j634 -N8 "$file" | tr -d ' \n'; }
# A value typed into the Film window's w field (focused at start) and committed.
edit() {
  xdotool type "$1"
  xdotool key Return
  sleep 0.5
}
whole_state_file() {
  local L M
  L=$(od -An -tu1 -j788 -N1 "$file" | tr -d ' ')
  M=$(od -An -tu1 -j$((789 + L)) -N1 "$file" | tr -d ' ')
  [ -f "$file" ] && [ ! -L "$file" ] && [ "$(stat -c %s "$file")" -eq $((790 + L + M)) ]
}
# Writes bytes (printf escapes) into the state file at an offset.
poke() { printf "$2" | dd of="$file" bs=1 seek="$1" conv=notrunc status=none; }

# The Export window's Export button, with the mouse: the button lies at (303,
# 274) in the 309-pixel-high content, which ends the window.
open_save_dialog() {
  local wid
  wid=$(xdotool search --onlyvisible --name '^Export$' | head -1)
  [ -n "$wid" ] || fail "no Export window"
  xdotool windowactivate --sync "$wid"
  wait_for 3 active_is Export || fail "the Export window is not active"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove --window "$wid" 343 $((HEIGHT - 309 + 284)) click 1
  wait_for 5 active_is "Save As" || fail "no save dialog"
}
export_to() {
  open_save_dialog
  xdotool key ctrl+a
  xdotool type "$1"
  xdotool key Return
  wait_for 5 eval '! active_is "Save As"' || fail "the save dialog stays open$(ended && echo " (the program ended)")"
}

# A state with a large export: 65,535 steps, every column, the Export window
# shown; and a state file of more than 1 KiB (a copyright line of 255 bytes).
start
xdotool key ctrl+q
finish "first start"
poke 759 '\377\377'
poke 768 '\001'
poke 769 '\001\001\001\001\001\001\001\001\001\001\001\001\001\001'
L=$(od -An -tu1 -j788 -N1 "$file" | tr -d ' ')
truncate -s $((789 + L)) "$file"
{ printf '\377'; printf 'c%.0s' $(seq 255); } >>"$file"
whole_state_file && [ "$(stat -c %s "$file")" -gt 1024 ] || fail "the prepared state file is $(stat -c %s "$file") bytes"

# Without a limit the table is far larger than 1 MiB.
start
export_to "$tmp/table.txt"
wait_for 10 test -s "$tmp/table.txt" || fail "the export wrote nothing"
size=$(stat -c %s "$tmp/table.txt")
[ "$size" -gt $((1024 * 1024)) ] || fail "the table has only $size bytes"
rm "$tmp/table.txt"
xdotool key ctrl+q
finish "export"
echo "$name: the large export writes $size bytes"

# Under `ulimit -f 1024` (1 MiB in bash, 512 KiB in sh) the export fails and the program goes
# on: a warning names the file and the reason, no table and no temporary file
# is left, and an edit made before it is saved at Quit.
before=$(film_w)
start 1024
edit 0.3
export_to "$tmp/table.txt"
if ! wait_for 60 eval 'active_is Quennet || ended'; then fail "no warning after the export under the limit"; fi
if ended; then
  rc=0
  wait "$pid" || rc=$?
  fail "the export under the limit ended the program (exit status $rc)"
fi
warning_text
has "$tmp/table.txt" "export under the limit"
mapfile -t why < <(reasons 27)  # EFBIG
has_one_of "export under the limit" "${why[@]}"
has "No file was created." "export under the limit"
ls -A "$tmp" | grep -q table && fail "a table or a temporary file was left: $(ls -A "$tmp")"
xdotool key ctrl+q
finish "Quit after the export under the limit"
whole_state_file || fail "the state file is not whole"
[ "$(film_w)" != "$before" ] || fail "the edit made under the limit was not saved"
echo "$name: under ulimit -f 1024 the export fails, the program lives on and Quit saves"

# Under a limit smaller than the state file (1 KiB) the settings cannot be
# saved: Quit says so and offers to stay ("Cancel", the default and Escape)
# or to quit without saving; a request from outside says so on standard
# error and ends with status 1. The old file stays byte for byte.
cp "$file" "$tmp/saved"
mapfile -t why < <(reasons 27)  # EFBIG
start 1
edit 0.6
xdotool key ctrl+q
wait_for 5 eval 'active_is Quennet || ended' || fail "no warning at Quit under ulimit -f 1"
ended && fail "Quit under ulimit -f 1 ended the program without a word"
warning_text  # and Escape: Cancel
has "$file" "Quit under ulimit -f 1"
has_one_of "Quit under ulimit -f 1" "${why[@]}"
has "The file there is unchanged: it holds what was last saved in it." "Quit under ulimit -f 1"
sleep 0.5
ended && fail "Cancel ended the program"
active_is Film || fail "after Cancel the Film window is not in front"
cmp -s "$file" "$tmp/saved" || fail "Quit under ulimit -f 1 changed the state file"
echo "$name: under ulimit -f 1 Quit warns, names the file and the reason, and Cancel stays"
xdotool key ctrl+q
wait_for 5 active_is Quennet || fail "no warning at the second Quit under ulimit -f 1"
xdotool key Tab space  # from "Cancel" to "Quit Anyway"
finish "Quit Anyway under ulimit -f 1"
cmp -s "$file" "$tmp/saved" || fail "Quit Anyway under ulimit -f 1 changed the state file"
[ "$(ls -A "$XDG_DATA_HOME")" = Quennet_Data ] || fail "a temporary file was left: $(ls -A "$XDG_DATA_HOME")"
echo "$name: under ulimit -f 1 Quit Anyway ends and keeps the old state file"
start 1
edit 0.6
kill -TERM "$pid"
wait_for 5 ended || fail "SIGTERM under ulimit -f 1: the program did not end"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 1 ] || fail "SIGTERM under ulimit -f 1: exit status $rc"
grep -qF "$file" "$tmp/out.log" || fail "SIGTERM under ulimit -f 1: no line names the file: $(cat "$tmp/out.log")"
cmp -s "$file" "$tmp/saved" || fail "SIGTERM under ulimit -f 1 changed the state file"
echo "$name: under ulimit -f 1 SIGTERM ends with status 1 and says why on standard error"

# Under ulimit -f 0 with no state file, not even the start can write one: the
# warning at Quit says that no file was created, and nothing is left behind.
mv "$file" "$tmp/saved"
start 0
xdotool key ctrl+q
wait_for 5 eval 'active_is Quennet || ended' || fail "no warning at Quit under ulimit -f 0"
warning_text
has "No file was created: none of the settings are saved." "Quit under ulimit -f 0"
xdotool key ctrl+q
wait_for 5 active_is Quennet || fail "no warning at the second Quit under ulimit -f 0"
xdotool key Tab space
finish "Quit Anyway under ulimit -f 0"
[ -z "$(ls -A "$XDG_DATA_HOME")" ] || fail "ulimit -f 0 left something: $(ls -A "$XDG_DATA_HOME")"
mv "$tmp/saved" "$file"
echo "$name: under ulimit -f 0 with no file, Quit says that no file was created"

# A request to end is the Quit command: the edit is saved. A script's background
# job starts with SIGINT ignored (and keeps it ignored), so SIGINT gets a
# program started with its default.
for request in TERM:0.25 HUP:0.75 INT:0.5; do
  sig=${request%:*}
  before=$(film_w)
  if [ $sig = INT ]; then start unlimited env --default-signal=INT; else start; fi
  edit "${request#*:}"
  kill -$sig "$pid"
  finish "SIG$sig"
  whole_state_file || fail "SIG$sig: the state file is not whole"
  [ "$(film_w)" != "$before" ] || fail "SIG$sig: the edit was not saved"
  echo "$name: SIG$sig after an edit saves it"
done

# Also while the save dialog runs its own event loop; a second request while
# quitting changes nothing.
before=$(film_w)
start
edit 0.45
open_save_dialog
kill -TERM "$pid"
kill -HUP "$pid"
finish "SIGTERM with the save dialog open"
[ "$(film_w)" != "$before" ] || fail "SIGTERM with the save dialog open: the edit was not saved"
ls -A "$tmp" | grep -q out.txt && fail "the cancelled dialog wrote a table"
echo "$name: SIGTERM and SIGHUP with the save dialog open save and end"

# A link to a device node of our own (never a system device; a named pipe
# where no node can be made, as without root) in the state file's place: the
# link is replaced, the node kept.
rm "$file"
mknod "$tmp/node" c 1 3 2>/dev/null || mkfifo "$tmp/node"
ln -s "$tmp/node" "$file"
node_before=$(stat -c '%i %F %t:%T' "$tmp/node")
start
whole_state_file || fail "the first start did not put a state file in the link's place"
xdotool key ctrl+q
finish "Quit with a link to a $(stat -c %F "$tmp/node")"
[ "$(stat -c '%i %F %t:%T' "$tmp/node")" = "$node_before" ] || fail "the node was replaced or changed"
whole_state_file || fail "Quit did not leave a state file in the link's place"
echo "$name: a link to a $(stat -c %F "$tmp/node") in the state file's place leaves it as it was"
echo "$name: passed"
