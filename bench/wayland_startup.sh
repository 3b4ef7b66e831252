#!/usr/bin/env bash
# Start-up on Wayland, in turns on one machine: the shell on weston (its X11 back end inside
# Xvfb), weston-simple-shm (weston's own smallest shared-memory client) on the same weston, and
# the shell on the X back end of the same Xvfb, RUNS times.
#
#   bench/wayland_startup.sh [BIN_DIR] [RUNS] [COMPOSITOR]   (defaults: build/bin, 15, weston)
#
# COMPOSITOR sway, mutter or kwin runs the shell and weston-simple-shm in turns under that
# compositor instead, headless as the end-to-end tests run it (tests/e2e/compositor_lib.sh), with
# no X run.
#
# Wayland, from the time stamps WAYLAND_DEBUG prints (microseconds of the real-time clock, modulo
# 2^32; printing them costs the client a little): exec to the first wl_surface.commit after a
# buffer is attached (first frame), and to the last commit before 500 ms without one (ready: the
# final frame; weston-simple-shm animates, so it has none). X: exec to the window mapped, by
# polling the X server. All: the peak resident memory (VmHWM) once the frames have settled (half a
# second after the first one for weston-simple-shm and X). Figures are medians, in milliseconds
# and MB.
#
# Under sway 1.7, weston-simple-shm (weston 10, two buffers) aborts at its third frame ("Both
# buffers busy at redraw()"): sway holds the first buffer while it waits for the client to answer
# the configure that came with the window's mapping, and the second one is on screen. Its first
# frame is taken all the same; its memory is "-".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../build/bin}" && pwd)
runs=${2:-15}
compositor=${3:-weston}
source "$here/../tests/e2e/compositor_lib.sh"

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
# ratio A B: A / B, "-" when either is not known.
ratio() {
  [[ -n $1 && -n $2 ]] || { echo -; return; }
  awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'
}
one_decimal() { if [[ -n $1 ]]; then printf '%.1f' "$1"; else echo -; fi; }

# peak_mb PID: the process's peak resident memory so far, in MB; "-" once it has ended.
peak_mb() {
  local peak
  peak=$(awk '/^VmHWM/ {printf "%.2f\n", $2 / 1024}' "/proc/$1/status" 2>/dev/null) || true
  echo "${peak:--}"
}

stop() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# commits LOG: the time stamps (ms) of the commits after the first buffer was attached. A stamp is
# "[%7u.%03u]", blank-padded.
commits() {
  awk '/-> wl_surface@[0-9]+\.attach\(wl_buffer/ {attached = 1}
    attached && /-> wl_surface@[0-9]+\.commit\(\)/ {
      match($0, /[0-9]+\.[0-9]+/); print substr($0, RSTART, RLENGTH) }' "$1"
}
has_commit() { [[ -n "$(commits "$1" | head -n 1)" ]]; }

# since START_NS AT_MS: milliseconds from START (date +%s%N) to a WAYLAND_DEBUG time stamp.
since() {
  awk -v start="$1" -v at="$2" 'BEGIN {
      s = (int(start / 1000) % 4294967296) / 1000; d = at - s
      if (d < 0) d += 4294967.296
      printf "%.3f\n", d }'
}

committed_or_gone() { has_commit "$2" || ! running "$1"; }

# wayland_run [--animates] PROGRAM...: "first_frame_ms ready_ms peak_MB" (ready "-" with
# --animates; peak "-" when an animating PROGRAM ended by itself after its first frame).
wayland_run() {
  local animates=false
  [[ $1 == --animates ]] && animates=true && shift
  local log="$E2E_WORK/wayland.log" start pid count settled_count first ready=- peak
  # Not the last run's log: the new one is only created once the program is forked.
  rm -f "$log"
  start=$(now_ns)
  WAYLAND_DEBUG=client "$@" >/dev/null 2>"$log" &
  pid=$!
  track "$pid"
  wait_until 10 committed_or_gone "$pid" "$log" || true
  has_commit "$log" || fail "$1 committed no frame: $(grep -v '^\[' "$log" | tail -n 3)"
  if $animates; then
    sleep 0.5
  else
    # Settled: no new commit for half a second.
    count=$(commits "$log" | wc -l)
    for _ in $(seq 20); do
      sleep 0.5
      settled_count=$count
      count=$(commits "$log" | wc -l)
      ((count == settled_count)) && break
    done
    ready=$(since "$start" "$(commits "$log" | tail -n 1)")
  fi
  running "$pid" || $animates || fail "$1 ended: $(grep -v '^\[' "$log" | tail -n 3)"
  peak=$(peak_mb "$pid")
  [[ $peak == - ]] && note "$1 ended by itself after its first frame: $(grep -v '^\[' "$log" | tail -n 1)"
  stop "$pid"
  first=$(since "$start" "$(commits "$log" | head -n 1)")
  echo "$first $ready $peak"
}

# x11_run: "mapped_ms - peak_MB".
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
  awk -v a="$start" -v b="$mapped_at" -v p="$peak" 'BEGIN {printf "%.3f - %s\n", (b - a) / 1e6, p}'
}

cases=(shell simple-shm shell-x11)
case $compositor in
  weston) wayland_begin "$bin_dir" ;;
  sway | mutter | kwin)
    compositor_begin "$bin_dir"
    "start_$compositor"
    cases=(shell simple-shm)
    ;;
  *) fail "no such compositor: $compositor (weston, sway, mutter or kwin)" ;;
esac
command -v weston-simple-shm >/dev/null || fail "weston-simple-shm is not installed (scripts/deps test)"
# measure CASE: one run of it, appended to its figures.
measure() {
  rm -f "$SETTINGS_FILE"
  case $1 in
    shell) wayland_run "$bin_dir/riveroduzu" ;;
    simple-shm) wayland_run --animates weston-simple-shm ;;
    shell-x11) x11_run ;;
  esac >>"$E2E_WORK/$1.runs"
}
for case in "${cases[@]}"; do
  measure "$case" # warms the page cache
  : >"$E2E_WORK/$case.runs"
done
for _ in $(seq "$runs"); do
  for case in "${cases[@]}"; do
    measure "$case"
  done
done

declare -A first peak
printf '%-34s %14s %9s %8s\n' "($runs runs, medians)" first_frame_ms ready_ms peak_MB
for case in "${cases[@]}"; do
  first[$case]=$(awk '{print $1}' "$E2E_WORK/$case.runs" | median)
  peak[$case]=$(awk '$3 != "-" {print $3}' "$E2E_WORK/$case.runs" | median)
  ready=$(awk '$2 != "-" {print $2}' "$E2E_WORK/$case.runs" | median)
  case $case in
    shell) label="shell, Wayland ($compositor, committed)" ;;
    simple-shm) label="weston-simple-shm (committed)" ;;
    shell-x11) label="shell, X (Xvfb, mapped)" ;;
  esac
  printf '%-34s %14.1f %9s %8s\n' "$label" "${first[$case]}" "${ready:--}" \
    "$(one_decimal "${peak[$case]}")"
done
echo
echo "shell / weston-simple-shm, first frame: $(ratio "${first[shell]}" "${first[simple-shm]}")"
echo "shell / weston-simple-shm, memory:      $(ratio "${peak[shell]}" "${peak[simple-shm]}")"
