# Shared by the smoke scripts: a private data folder for the program, and
# small helpers. Source it with `name` set to the script's name in messages.
tmp="$(mktemp -d)"
# end_pids PID...: ends the processes the script started, by the PIDs it
# knows; an empty one (not started yet) is skipped, never `kill 0`, which
# would end the whole process group the script runs in.
end_pids() {
  local p
  for p; do
    if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; fi
  done
}
trap 'end_pids "${pid:-}"; rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
file="$XDG_DATA_HOME/Quennet_Data"
fail() { echo "$name: FAIL: $*"; exit 1; }
# A command that ends the script through `set -e` says which it was (the
# shell's own, not one of a command substitution, whose failure the script
# tests).
set -E
trap 'rc=$?; [ "$BASH_SUBSHELL" -eq 0 ] && echo "$name: FAIL: line $LINENO: \"$BASH_COMMAND\" exited with status $rc" >&2' ERR
wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
  local t; t=$(awk -v s="$1" 'BEGIN { print int(s * 10) }'); shift
  while ! "$@" >/dev/null 2>&1; do t=$((t - 1)); [ $t -gt 0 ] || return 1; sleep 0.1; done
}
# The window in front has this title; the program (pid) has ended.
active_is() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }
# The text of the warning in front, as a user copies it (a click into the
# text, select all, copy); then the warning is closed.
warning_text() {
  wait_for 5 active_is Quennet || fail "no warning in front ($(xdotool getactivewindow getwindowname) is)"
  local id; id=$(xdotool getactivewindow)
  xdotool mousemove --window "$id" 150 30 click 1
  xdotool key ctrl+a ctrl+c; sleep 0.3
  xclip -o -selection clipboard >"$tmp/warning.txt"
  xdotool key Escape
  wait_for 3 eval '! active_is Quennet' || fail "the warning did not close"
}
# The system's reason for an errno as the C library words it, in the user's
# language (written as UTF-8, as the program shows it) and in English (Qt
# keeps its own English words for a few errors).
reasons() {
  local e=$1
  perl -CO -e 'use POSIX qw(setlocale LC_ALL); use locale; setlocale(LC_ALL, ""); $! = shift; print "$!\n"' "$e"
  LC_ALL=C perl -e '$! = shift; print "$!\n"' "$e"
}
has() { grep -qF -- "$1" "$tmp/warning.txt" || fail "$2: the warning lacks \"$1\": $(cat "$tmp/warning.txt")"; }
has_one_of() {  # has_one_of WHAT TEXT...: the warning holds one of the texts
  local what=$1 t; shift
  for t in "$@"; do grep -qF -- "$t" "$tmp/warning.txt" && return 0; done
  fail "$what: the warning lacks each of $*: $(cat "$tmp/warning.txt")"
}
