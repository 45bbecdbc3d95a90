#!/usr/bin/env bash
# The real program on a virtual display with a window manager (run through
# tests/desktop/with_wm.sh), for the failures a user must see: an export
# into a read-only folder and a help page that no browser can show each bring
# a warning in front of the window that asked, and a state file whose base
# address is a file: folder that is gone opens the program's own page and is
# saved with that address unchanged; an opener that fails later (an exit
# status other than 0, or a signal) is named too, once however often Info
# was clicked, and is reaped, also where process descriptors do not exist
# (run through the no_pidfd launcher, the second argument) and where the
# program was started with SIGCHLD ignored; one that keeps running leads a
# session of its own and outlives the program. No real browser is ever
# started.
set -euo pipefail
prog="$(realpath "$1")"
no_pidfd="$(realpath "$2")"
name="desktop failures"
source "$(dirname "$0")/common.sh"
# The opener that keeps running leads a session of its own: end it too, by
# the PID it wrote where the script has not read it yet.
trap 'chmod -R u+w "$tmp" 2>/dev/null; end_pids "${pid:-}" "${opener-$(cat "$tmp/opener.pid" 2>/dev/null)}"; rm -rf "$tmp"' EXIT
command -v xclip >/dev/null || fail "xclip is missing (scripts/setup installs it)"

start() {  # start COMMAND...: the program, run through the command
  "$@" "$prog" >"$tmp/out.log" 2>&1 &
  pid=$!
  wait_for 5 active_is Film || fail "Film window not active at start"
}
quit() {
  xdotool key ctrl+q
  wait_for 5 ended || fail "Ctrl+Q did not end the program"
  wait "$pid" || true
  pid=  # reaped: its number may be another process's now
}
# click WINDOW X Y: a click at a point of the window's content, below its menu bar.
click() {
  local id; id=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
  xdotool mousemove --window "$id" "$2" $(($3 + menu_bar)) click 1
}
# The openers the program started have all ended and been reaped: no child
# of the program is left, as a zombie or otherwise.
no_children() { [ -z "$(ps --ppid "$pid" -o pid=,stat= || true)" ]; }
children() { ps --ppid "$pid" -o pid=,stat=,args= || true; }
quennet_windows() { xdotool search --onlyvisible --name '^Quennet$' 2>/dev/null | wc -l; }
# info_fails WHAT: a click on the Film window's Info brings a warning in
# front of it that names the info page, and the opener is reaped.
info_fails() {
  local film transient
  film=$(xdotool search --onlyvisible --name '^Film$' | head -1)
  click Film 337 45  # the Info button
  wait_for 5 active_is Quennet || fail "$1: no warning"
  transient=$(xprop -id "$(xdotool getactivewindow)" WM_TRANSIENT_FOR | awk '{ print $NF }')
  [ "$((transient))" -eq "$film" ] || fail "$1: the warning does not stand in front of the Film window"
  warning_text
  page=$(tail -n 1 "$tmp/warning.txt")
  case $page in */Quennet/info/index.htm) ;; *) fail "$1: the warning's last line is not the info page: $page" ;; esac
  [ -f "$page" ] || fail "$1: the page named does not exist: $page"
  wait_for 3 no_children || fail "$1: the opener was not reaped: $(children)"
}
# opens_quietly WHAT: three clicks on Info with an opener that succeeds bring
# no warning, and each opener is reaped.
opens_quietly() {
  echo open >"$tmp/how"
  for _ in 1 2 3; do click Film 337 45; sleep 0.1; done
  sleep 0.5
  active_is Film || fail "$1: a warning came though the page opened"
  wait_for 3 no_children || fail "$1: an opener was not reaped: $(children)"
}
# SIGCHLD (17) is in the SigIgn mask of a process status (/proc/PID/status).
ignores_sigchld() { (($(awk '/^SigIgn/ { print "0x" $2 }' "$1") & 0x10000)); }
help_command() {  # Help > Help from the menu bar of the window in front
  xdotool key alt; sleep 0.2; xdotool key Right Right Right Down; sleep 0.2; xdotool key Down; sleep 0.2
  xdotool key Return
}

# Root writes into a read-only folder all the same: without its power to
# override file permissions it is refused like anyone else.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search)
  "${as_user[@]}" true || fail "root cannot give up its permission override here (setpriv)"
fi
mkdir -p "$tmp/read-only" "$tmp/no-browser"
printf 'an old table\n1\t2\n' >"$tmp/read-only/out.txt"
cp "$tmp/read-only/out.txt" "$tmp/old.txt"
chmod a-w "$tmp/read-only"
"${as_user[@]}" sh -c ": >'$tmp/read-only/probe'" 2>/dev/null && fail "the read-only folder can be written"

# No browser: nothing on PATH can open a page.
start "${as_user[@]}" env -u BROWSER -u DEFAULT_BROWSER PATH="$tmp/no-browser"
film=$(xdotool search --onlyvisible --name '^Film$' | head -1)
menu_bar=$(($(xdotool getwindowgeometry "$film" | awk '/Geometry/ { split($2, s, "x"); print s[2] }') - 275))

help_command
warning_text
page=$(tail -n 1 "$tmp/warning.txt")
case $page in */Quennet/help/index.htm) ;; *) fail "no browser: the warning's last line is not the help page: $page" ;; esac
[ -f "$page" ] || fail "no browser: the page named does not exist: $page"
echo "desktop failures: with no browser, Help names the page $page"

# Export into the read-only folder, replacing the old file there.
click Film 338 203  # the Export button
wait_for 3 active_is Export || fail "the Export button did not bring the Export window"
export_id=$(xdotool getactivewindow)
click Export 343 284  # its Export button
wait_for 5 active_is "Save As" || fail "no save dialog"
dialog=$(xdotool getactivewindow)
xdotool key ctrl+a; xdotool type --delay 5 "$tmp/read-only/out.txt"; xdotool key Return
wait_for 3 eval '[ "$(xdotool getactivewindow)" != "$dialog" ]' || fail "no question whether to replace the file"
xdotool key alt+y  # replace it
wait_for 5 active_is Quennet || fail "no warning after the failed export"
transient=$(xprop -id "$(xdotool getactivewindow)" WM_TRANSIENT_FOR | awk '{ print $NF }')
[ "$((transient))" -eq "$export_id" ] || fail "the warning does not stand in front of the Export window"
warning_text
has "$tmp/read-only/out.txt" "read-only folder"
mapfile -t why < <(reasons 13)
has_one_of "read-only folder" "${why[@]}"
has "existing file of that name is unchanged" "read-only folder"
cmp -s "$tmp/old.txt" "$tmp/read-only/out.txt" || fail "the old file changed"
active_is Export || fail "the Export window is not in front after the warning"
echo "desktop failures: a failed export names the file and the reason; the old file is as it was"
quit

# A state file whose base address is a file: folder that is gone.
gone="file:///no/such/quennet/folder/"
L=$(od -An -tu1 -j788 -N1 "$file" | tr -d ' ')
address() { printf "\\$(printf %03o ${#gone})"; printf %s "$gone"; }
{ head -c 788 "$file"; address; tail -c +$((790 + L)) "$file"; } >"$tmp/state" && mv "$tmp/state" "$file"
mkdir -p "$tmp/browser"
cat >"$tmp/browser/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >"$tmp/opened"
EOF
chmod +x "$tmp/browser/xdg-open"
start env -u BROWSER -u DEFAULT_BROWSER PATH="$tmp/browser"
help_command
wait_for 5 test -s "$tmp/opened" || fail "Help opened nothing"
url=$(cat "$tmp/opened")
path=$(printf '%b' "$(printf %s "${url#file://}" | sed 's/%/\\x/g')")
case $url in file://*/Quennet/help/index.htm) ;; *) fail "Help opened $url" ;; esac
[ -f "$path" ] || fail "Help opened a page that does not exist: $path"
sleep 0.3
active_is Film || fail "a warning came though the page opened"
quit
[ "$(tail -c +789 "$file" | head -c $((1 + ${#gone})) | od -An -tx1)" = "$(address | od -An -tx1)" ] ||
  fail "the stored address changed at Quit"
echo "desktop failures: a gone file: base address opens $url and is saved unchanged"

# Openers that start and then fail, as xdg-open does where no browser can
# show the page (status 3), or that crash: the Film window's Info names the
# page all the same. Each opener does what $tmp/how says and writes its
# process number into $tmp/openers.
mkdir -p "$tmp/failing"
cat >"$tmp/failing/xdg-open" <<EOF
#!/bin/sh
echo \$\$ >>"$tmp/openers"
read -r how <"$tmp/how"
case \$how in
  fail) echo "xdg-open: no method available for opening '\$1'" >&2; exit 3 ;;
  crash) ulimit -c 0; kill -SEGV \$\$ ;;
  slow) /bin/sleep 2; exit 3 ;;
esac
exit 0
EOF
chmod +x "$tmp/failing/xdg-open"
no_browser=(env -u BROWSER -u DEFAULT_BROWSER PATH="$tmp/failing")

start "${no_browser[@]}"
echo fail >"$tmp/how"
info_fails "an opener that ends with status 3"
echo "desktop failures: an opener that ends with status 3 brings a warning naming $page, and is reaped"
echo crash >"$tmp/how"
info_fails "an opener that dies of SIGSEGV"
echo "desktop failures: an opener that dies of SIGSEGV brings the warning again"
opens_quietly "with process descriptors"

# Twenty quick clicks while the openers still run: their failures arrive
# while the first one's warning stands, and add none.
echo slow >"$tmp/how"
: >"$tmp/openers"
film=$(xdotool search --onlyvisible --name '^Film$' | head -1)
xdotool mousemove --window "$film" 337 $((45 + menu_bar)) click --repeat 20 --delay 20 1
wait_for 8 active_is Quennet || fail "twenty failing openers: no warning"
wait_for 5 eval '[ "$(wc -l <"$tmp/openers")" -eq 20 ]' || fail "twenty clicks started $(wc -l <"$tmp/openers") openers"
wait_for 5 no_children || fail "twenty failing openers: not all reaped: $(children)"
sleep 0.5
[ "$(quennet_windows)" -eq 1 ] || fail "twenty failing openers: $(quennet_windows) warnings stand, not one"
warning_text
sleep 0.5
[ "$(quennet_windows)" -eq 0 ] || fail "twenty failing openers: another warning stands after the first closed"
active_is Film || fail "twenty failing openers: the Film window is not in front after the warning"
echo "desktop failures: twenty failing openers bring one warning"
quit

# Where process descriptors do not exist, the openers' ends are looked for
# all the same.
start "$no_pidfd" "${no_browser[@]}"
grep -q '^Seccomp:[[:space:]]*2' "/proc/$pid/status" || fail "the program does not run under the no_pidfd filter"
opens_quietly "without process descriptors"
echo fail >"$tmp/how"
info_fails "without process descriptors, an opener that ends with status 3"
echo "desktop failures: without process descriptors, openers are reaped and a failed one is named"
quit

# Started with SIGCHLD ignored, as some launchers leave it: the kernel would
# discard the opener's end, and with it the failure.
sigchld_ignored=(perl -e '$SIG{CHLD} = "IGNORE"; exec @ARGV')
"${sigchld_ignored[@]}" cat /proc/self/status >"$tmp/status"
ignores_sigchld "$tmp/status" || fail "an ignored SIGCHLD does not survive exec here"
start "${sigchld_ignored[@]}" "${no_browser[@]}"
ignores_sigchld "/proc/$pid/status" && fail "the program kept SIGCHLD ignored"
info_fails "started with SIGCHLD ignored, an opener that ends with status 3"
echo "desktop failures: started with SIGCHLD ignored, a failed opener is named all the same"
quit

# An opener that keeps running (the browser it started) is not waited for,
# brings no warning and outlives the program.
mkdir -p "$tmp/lasting"
cat >"$tmp/lasting/xdg-open" <<EOF
#!/bin/sh
echo \$\$ >"$tmp/opener.pid"
exec sleep 60
EOF
chmod +x "$tmp/lasting/xdg-open"
start env -u BROWSER -u DEFAULT_BROWSER PATH="$tmp/lasting:/usr/bin:/bin"
click Film 337 45
wait_for 5 test -s "$tmp/opener.pid" || fail "the opener did not start"
opener=$(cat "$tmp/opener.pid")
# A session of its own: Ctrl+C and the hang-up of the program's terminal do
# not reach it.
session=$(ps -o sid= -p "$opener" | tr -d ' ')
[ "$session" = "$opener" ] || fail "the opener does not lead a session of its own (its session is $session)"
[ "$(ps -o sid= -p "$pid" | tr -d ' ')" != "$session" ] || fail "the opener is in the program's session"
sleep 1
active_is Film || fail "a warning came while the opener runs"
quit
kill -0 "$opener" 2>/dev/null || fail "the opener was ended with the program"
kill "$opener"
opener=
echo "desktop failures: an opener that keeps running leads a session of its own, brings no warning and outlives the program"
echo "desktop failures: passed"
