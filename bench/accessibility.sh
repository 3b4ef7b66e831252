#!/usr/bin/env bash
# What screen-reader support costs the shell: the status question's time on a private session
# bus (none, no accessibility bus, switched off, switched on), and the shell's resident memory and
# mapped libraries under Xvfb with the accessibility bus off and on.
#   bench/accessibility.sh [BIN_DIR]
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/a11y-bench.XXXXXX")
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
export GSETTINGS_BACKEND=memory PATH=/usr/bin:/bin
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
probe="$(dirname "$0")/../tests/e2e/atspi_probe.py"

status() { "$bin/bench_accessibility_status" --benchmark_min_time=0.2 2>/dev/null | grep StatusQuestion; }

# shell_cost LABEL: the shell's resident memory and count of mapped libraries a second after start.
shell_cost() {
  "$bin/riveroduzu" >/dev/null 2>&1 &
  local pid=$!
  sleep 1
  echo "$1: $(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status") resident," \
    "$(awk '$6 ~ /\.so/ {print $6}' "/proc/$pid/maps" | sort -u | wc -l) libraries"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

Xvfb -displayfd 7 -screen 0 640x480x24 -nolisten tcp 7>"$work/display" 2>/dev/null &
pids+=($!)
until [[ -s "$work/display" ]]; do sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

unset DBUS_SESSION_BUS_ADDRESS
status
dbus-daemon --session --nofork --nopidfile --print-address=9 9>"$work/bus" 2>/dev/null &
pids+=($!)
until [[ -s "$work/bus" ]]; do sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
status
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
until "$probe" enable false 2>/dev/null; do sleep 0.05; done
status
shell_cost "accessibility off"
"$probe" enable true
status
shell_cost "accessibility on"
