#!/usr/bin/env bash
# Whole-process start-up: from exec to the first painted window, and resident memory half a
# second later, for sdl-probe (our SDL backend), a bare SDL2 window and gmrun (a GTK run dialog),
# each under its own fresh virtual X server without a window manager.
#
#   bench/startup.sh [BIN_DIR] [RUNS]      (defaults: build/bin, 15)
#
# "Painted" is the time the program prints after its first present (sdl-probe, bare_sdl_window);
# gmrun cannot print, so for all three the time its window is first mapped is measured too, by
# polling the X server. Figures are medians over the runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../build/bin}" && pwd)
runs=${2:-15}
source "$here/../tests/e2e/lib.sh"

now_ns() { date +%s%N; }

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# A window of PROGRAM's mapped on the screen (WM_NAME matches TITLE).
mapped() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# measure NAME TITLE COMMAND...: one run; prints "painted_ms mapped_ms rss_kb".
measure() {
  local name=$1 title=$2
  shift 2
  local out="$E2E_WORK/$name.out" start painted mapped_at pid rss
  start=$(now_ns)
  "$@" >"$out" 2>"$E2E_WORK/$name.err" &
  pid=$!
  track "$pid"
  until mapped "$title"; do
    running "$pid" || fail "$name ended before showing a window"
  done
  mapped_at=$(now_ns)
  painted=""
  if wait_until 5 grep -q '^painted ' "$out"; then
    painted=$(grep -m 1 '^painted ' "$out" | cut -d' ' -f2)
  fi
  sleep 0.5
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  local painted_ms="-"
  [[ -n "$painted" ]] && painted_ms=$(((painted - start) / 1000))
  echo "$painted_ms $(((mapped_at - start) / 1000)) $rss"
}

e2e_begin "$bin_dir"
command -v gmrun >/dev/null || fail "gmrun is not installed (scripts/deps test)"
export XDG_RUNTIME_DIR="$E2E_WORK"

declare -A painted_us mapped_us rss_kb
programs=(sdl-probe bare_sdl_window gmrun)
for program in "${programs[@]}"; do
  results="$E2E_WORK/$program.results"
  : >"$results"
  for _ in $(seq "$runs"); do
    start_x 2>>"$E2E_WORK/start_x.log"
    case $program in
      sdl-probe) measure probe '^Startup probe$' "$bin_dir/sdl-probe" --title "Startup probe" >>"$results" ;;
      bare_sdl_window) measure bare '^Bare SDL window$' "$bin_dir/bare_sdl_window" >>"$results" ;;
      gmrun) measure gmrun '^Execute program' gmrun >>"$results" ;;
    esac
    # End this run's X server before the next one starts.
    kill -TERM "${E2E_PIDS[@]}" 2>/dev/null || true
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    E2E_PIDS=()
  done
  painted_us[$program]=$(awk '$1 != "-" {print $1}' "$results" | median)
  mapped_us[$program]=$(awk '{print $2}' "$results" | median)
  rss_kb[$program]=$(awk '{print $3}' "$results" | median)
done

{
  printf '%s\n' "program painted_ms mapped_ms rss_MB"
  for program in "${programs[@]}"; do
    echo "$program ${painted_us[$program]:--} ${mapped_us[$program]} ${rss_kb[$program]}"
  done
} | awk 'NR == 1 {printf "%-16s %12s %12s %10s\n", $1, $2, $3, $4; next}
         {printf "%-16s %12s %12.1f %10.1f\n", $1, ($2 == "-" ? "-" : sprintf("%.1f", $2 / 1000)),
          $3 / 1000, $4 / 1024}'
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo
echo "sdl-probe / gmrun, time to mapped:       $(ratio "${mapped_us[sdl-probe]}" "${mapped_us[gmrun]}") (goal <= 1)"
echo "sdl-probe / gmrun, memory:               $(ratio "${rss_kb[sdl-probe]}" "${rss_kb[gmrun]}") (goal <= 0.6)"
echo "sdl-probe / bare SDL2, time to painted:  $(ratio "${painted_us[sdl-probe]}" "${painted_us[bare_sdl_window]}") (goal <= 1.1)"
echo "sdl-probe / bare SDL2, time to mapped:   $(ratio "${mapped_us[sdl-probe]}" "${mapped_us[bare_sdl_window]}") (goal <= 1.1)"
echo "sdl-probe / bare SDL2, memory:           $(ratio "${rss_kb[sdl-probe]}" "${rss_kb[bare_sdl_window]}") (goal <= 1.1)"
