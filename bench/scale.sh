#!/usr/bin/env bash
# The shell at a whole-number scale on a 3840 x 2160 virtual X server: the cost of a present of its
# main window at scales 1, 2 and 3, whole and the part a key in the command box repaints
# (bench_x11_present), then its start-up at scale 2 against scale 1, interleaved: exec to the
# window mapped, and peak resident memory half a second later. Figures are medians over the rounds.
#
#   bench/scale.sh [BIN_DIR] [ROUNDS]      (defaults: build/bin, 15)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../build/bin}" && pwd)
rounds=${2:-15}
source "$here/../tests/e2e/lib.sh"

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
mapped() { xdotool search --onlyvisible --name '^Nebbo Shell$' >/dev/null 2>&1; }

# shell_run SCALE: one start of the shell at SCALE; prints the milliseconds from exec to its
# window mapped and its peak resident kilobytes half a second later.
shell_run() {
  local start mapped_at pid peak
  start=$(now_ns)
  RIVERODUZU_SCALE=$1 "$bin_dir/riveroduzu" >"$E2E_WORK/shell.out" 2>"$E2E_WORK/shell.err" &
  pid=$!
  track "$pid"
  until mapped; do
    running "$pid" || fail "the shell ended before showing a window"
    sleep 0.002
  done
  mapped_at=$(now_ns)
  sleep 0.5
  peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wait_until 10 not mapped || fail "the shell's window stayed"
  awk -v a="$start" -v b="$mapped_at" -v peak="$peak" 'BEGIN {printf "%.3f %d\n", (b - a) / 1e6, peak}'
}

e2e_begin "$bin_dir"
E2E_SCREEN_SIZE=3840x2160
# The scale comes from RIVERODUZU_SCALE; resources keep the server from starting afresh each time
# its last client leaves.
E2E_X_RESOURCES='Xft.dpi: 96'
start_x 2>/dev/null
export XDG_CONFIG_HOME="$E2E_WORK/config" XDG_RUNTIME_DIR="$E2E_WORK"
mkdir -p "$XDG_CONFIG_HOME"

echo "== a present of the main window (254 x 62 logical pixels), whole and for a key in the box"
"$bin_dir/bench_x11_present" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  2>/dev/null | grep -E '_median|^Benchmark|^---'

declare -A mapped_ms peak_kb
for ((round = 0; round < rounds; round++)); do
  for scale in 1 2; do
    read -r ms kb < <(shell_run "$scale")
    mapped_ms[$scale]+="$ms "
    peak_kb[$scale]+="$kb "
  done
done
echo "== start-up, $rounds interleaved rounds, medians"
printf '%-8s %12s %12s\n' scale "mapped ms" "peak KB"
for scale in 1 2; do
  printf '%-8s %12s %12s\n' "$scale" "$(tr ' ' '\n' <<<"${mapped_ms[$scale]}" | grep . | median)" \
    "$(tr ' ' '\n' <<<"${peak_kb[$scale]}" | grep . | median)"
done
