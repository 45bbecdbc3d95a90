# Shared by the smoke scripts: a private data folder for the program, and
# small helpers. Source it with `name` set to the script's name in messages.
tmp="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
file="$XDG_DATA_HOME/Quennet_Data"
fail() { echo "$name: FAIL: $*"; exit 1; }
wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
  local t; t=$(awk -v s="$1" 'BEGIN { print int(s * 10) }'); shift
  while ! "$@" >/dev/null 2>&1; do t=$((t - 1)); [ $t -gt 0 ] || return 1; sleep 0.1; done
}
