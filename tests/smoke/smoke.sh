#!/usr/bin/env bash
# The real program on a real (virtual) display, driven as a person would:
# first start writes the state file, a second start writes nothing, Ctrl+Q
# saves and ends the program.
set -euo pipefail
prog="$1"
if [ -z "${DISPLAY:-}" ] || [ -z "${SMOKE_IN_XVFB:-}" ]; then
  exec env SMOKE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
unset QT_QPA_PLATFORM
name=smoke
source "$(dirname "$0")/common.sh"

quit_program() {
  local pid=$1
  wait_for 10 xdotool search --onlyvisible --name '^Film$' || fail "no Film window"
  local wid; wid=$(xdotool search --onlyvisible --name '^Film$' | head -1)
  # No window manager runs here: give the window the keyboard focus directly
  # and type through XTEST, as a keyboard would.
  xdotool windowfocus --sync "$wid"
  xdotool key ctrl+q
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill "$pid"; fail "Ctrl+Q did not end the program"
}

# First start: factory state, file written at once.
"$prog" & pid=$!
wait_for 10 test -s "$file" || fail "state file not written at first start"
head -c 5 "$file" | od -An -tx1 | grep -q "04 76 32 30 33" || fail "bad header"
quit_program $pid
wait $pid || true
size=$(stat -c %s "$file")
L=$(od -An -tu1 -j788 -N1 "$file" | tr -d ' ')
M=$(od -An -tu1 -j$((789 + L)) -N1 "$file" | tr -d ' ')
[ "$size" -eq $((790 + L + M)) ] || fail "size $size is not 790 + $L + $M"

# Second start: nothing written until Quit.
touch -d '2001-01-01' "$file"
"$prog" & pid=$!
wait_for 10 xdotool search --onlyvisible --name '^Film$' || fail "no Film window on second start"
sleep 0.5
[ "$(stat -c %Y "$file")" -eq "$(date -d 2001-01-01 +%s)" ] || fail "second start wrote the file"
quit_program $pid
wait $pid || true
[ "$(stat -c %Y "$file")" -gt "$(date -d 2001-01-01 +%s)" ] || fail "Quit did not write the file"
echo "smoke: 1 passed, 0 failed"
