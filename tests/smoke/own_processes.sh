#!/usr/bin/env bash
# The real-program scripts end only the processes they started. Each is made
# to fail before it starts the program (a tool it needs is missing), while
# another process of the same process group runs: that process must live on,
# and no signal may reach the group. The check runs in a process group of its
# own, so that a script that does end its group cannot reach ctest.
set -euo pipefail
if [ -z "${OWN_PROCESSES_INNER:-}" ]; then
  exec env OWN_PROCESSES_INNER=1 setsid -w bash "$0" "$@"
fi
here="$(cd "$(dirname "$0")" && pwd)"
name="own processes"
source "$here/common.sh"
[ "$(ps -o pgid= -p $$ | tr -d ' ')" = "$$" ] || fail "the check does not lead a process group of its own"
sibling=
trap 'end_pids "$sibling"; rm -rf "$tmp"' EXIT
# A signal to the group reaches this shell too: it is noted, not obeyed.
trap 'echo TERM >>"$tmp/signalled"' TERM
trap 'echo HUP >>"$tmp/signalled"' HUP

# without TOOL...: a PATH with every command of this one but those.
without() {
  local bin="$tmp/bin-$*" d f n
  bin=${bin// /-}
  mkdir -p "$bin"
  IFS=: read -ra dirs <<<"$PATH"
  for d in "${dirs[@]}"; do
    for f in "$d"/*; do
      n=${f##*/}
      [[ " $* " == *" $n "* ]] && continue
      [ -x "$f" ] && [ ! -e "$bin/$n" ] && ln -s "$f" "$bin/$n"
    done
  done
  echo "$bin"
}

printf '%s\n' 'name=probe' "source '$here/common.sh'" 'fail "on purpose"' >"$tmp/probe.sh"
cases=(
  "common.sh, a script that fails at once|$tmp/probe.sh||on purpose"
  "desktop_failures.sh without xclip|$here/desktop_failures.sh|xclip|xclip is missing"
  "session_smoke.sh without xsm|$here/session_smoke.sh|xsm iceauth|xsm or iceauth is missing"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what script missing says <<<"$c"
  rm -f "$tmp/signalled"
  sleep 60 &
  sibling=$!
  path="$PATH"
  [ -n "$missing" ] && path="$(without $missing)"
  rc=0
  PATH="$path" bash "$script" "$tmp/no-program" "$tmp/no-launcher" >"$tmp/out.log" 2>&1 || rc=$?
  [ "$rc" -ne 0 ] || fail "$what: the script did not fail: $(cat "$tmp/out.log")"
  grep -qF "$says" "$tmp/out.log" || fail "$what: the script failed otherwise: $(cat "$tmp/out.log")"
  kill -0 "$sibling" 2>/dev/null || fail "$what: the other process of its group was ended"
  [ ! -e "$tmp/signalled" ] || fail "$what: the group was sent $(tr '\n' ' ' <"$tmp/signalled")"
  kill "$sibling"
  wait "$sibling" 2>/dev/null || true
  sibling=
  echo "$name: $what ends nothing of its process group"
done
echo "$name: passed"
