#!/usr/bin/env bash
# Runs a command on a virtual X display (Xvfb) with a window manager
# (openbox), as a user's desktop has one: which window ends in front and
# active, and what a frame offers, only show there.
set -euo pipefail
if [ -z "${WITH_WM_INNER:-}" ]; then
  exec env WITH_WM_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
tmp="$(mktemp -d)"
openbox >"$tmp/wm.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$tmp"' EXIT
# Until the window manager has taken the screen.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
export QT_QPA_PLATFORM=xcb
"$@"
