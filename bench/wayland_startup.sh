#!/usr/bin/env bash
# Start-up of the shell on Wayland against X, in turns on one machine: the shell on weston (its X11
# back end inside Xvfb), then the shell on the X back end on the same Xvfb, RUNS times.
#
#   bench/wayland_startup.sh [BIN_DIR] [RUNS]      (defaults: build/bin, 15)
#
# Wayland: exec to the first wl_surface.commit after a buffer is attached, from the time stamps
# WAYLAND_DEBUG prints (microseconds of the real-time clock, modulo 2^32; printing them costs the
# client a little). X: exec to the window mapped, by polling the X server. Both: the peak resident
# memory (VmHWM) half a second after. Figures are medians, in milliseconds and MB.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../build/bin}" && pwd)
runs=${2:-15}
source "$here/../tests/e2e/wayland_lib.sh"

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# peak_mb PID: the process's peak resident memory so far, in MB.
peak_mb() { awk '/^VmHWM/ {printf "%.2f\n", $2 / 1024}' "/proc/$1/status"; }

stop() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# wayland_run: "milliseconds to the first frame committed, peak MB".
wayland_run() {
  local log="$E2E_WORK/wayland.log" start pid committed
  start=$(now_ns)
  WAYLAND_DEBUG=client "$bin_dir/riveroduzu" >/dev/null 2>"$log" &
  pid=$!
  track "$pid"
  wait_until 10 grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$log" || fail "nothing was attached"
  wait_until 10 first_commit "$log" || fail "nothing was committed"
  committed=$(first_commit "$log")
  sleep 0.5
  local peak
  peak=$(peak_mb "$pid")
  stop "$pid"
  awk -v start="$start" -v at="$committed" 'BEGIN {
      s = (int(start / 1000) % 4294967296) / 1000; d = at - s
      if (d < 0) d += 4294967.296
      printf "%.3f %s\n", d, "'"$peak"'" }'
}
# first_commit LOG: the time stamp (ms) of the first commit after a buffer was attached.
first_commit() {
  awk '/-> wl_surface@[0-9]+\.attach\(wl_buffer/ {attached = 1; next}
    attached && /-> wl_surface@[0-9]+\.commit\(\)/ {
      gsub(/[\[\]]/, "", $1); print $1; found = 1; exit }
    END {exit !found}' "$1"
}

# x11_run: "milliseconds to the window mapped, peak MB".
x11_run() {
  local start pid mapped_at
  start=$(now_ns)
  env -u WAYLAND_DISPLAY RIVERODUZU_DISPLAY=x11 "$bin_dir/riveroduzu" >/dev/null 2>&1 &
  pid=$!
  track "$pid"
  until xdotool search --onlyvisible --name '^Nebbo Shell$' >/dev/null 2>&1; do
    running "$pid" || fail "the shell on X ended before showing a window"
    sleep 0.001
  done
  mapped_at=$(now_ns)
  sleep 0.5
  local peak
  peak=$(peak_mb "$pid")
  stop "$pid"
  awk -v a="$start" -v b="$mapped_at" -v p="$peak" 'BEGIN {printf "%.3f %s\n", (b - a) / 1e6, p}'
}

wayland_begin "$bin_dir"
wayland_run >/dev/null  # warms the page cache
x11_run >/dev/null
: >"$E2E_WORK/wayland.runs"
: >"$E2E_WORK/x11.runs"
for _ in $(seq "$runs"); do
  rm -f "$SETTINGS_FILE"
  wayland_run >>"$E2E_WORK/wayland.runs"
  rm -f "$SETTINGS_FILE"
  x11_run >>"$E2E_WORK/x11.runs"
done
printf '%-30s %12s %10s\n' "($runs runs, medians)" "first frame" "peak MB"
printf '%-30s %9s ms %10s\n' "Wayland (weston, committed)" \
  "$(awk '{print $1}' "$E2E_WORK/wayland.runs" | median)" \
  "$(awk '{print $2}' "$E2E_WORK/wayland.runs" | median)"
printf '%-30s %9s ms %10s\n' "X (Xvfb, mapped)" \
  "$(awk '{print $1}' "$E2E_WORK/x11.runs" | median)" \
  "$(awk '{print $2}' "$E2E_WORK/x11.runs" | median)"
