#!/usr/bin/env bash
# Whole-process start-up: from exec to the first painted window, and resident memory half a
# second later, for sdl-probe (our SDL backend), the shell (riveroduzu, time to mapped only), a bare
# SDL2 window and gmrun (a GTK run dialog),
# one after another on one virtual X server without a window manager.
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

# stop PID: ends a measured program (how it ends is not measured).
stop() {
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# A window of PROGRAM's mapped on the screen (WM_NAME matches TITLE).
mapped() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# painted_run NAME COMMAND...: one run of a program that prints its painted time; prints the
# milliseconds from exec to that time. Nothing else talks to the X server meanwhile.
painted_run() {
  local name=$1
  shift
  local out="$E2E_WORK/$name.out" start pid
  start=$(now_ns)
  "$@" >"$out" 2>"$E2E_WORK/$name.err" &
  pid=$!
  track "$pid"
  wait_until 10 grep -q '^painted ' "$out" || fail "$name never painted"
  stop "$pid"
  awk -v start="$start" '/^painted / {printf "%.3f\n", ($2 - start) / 1e6; exit}' "$out"
}

# mapped_run NAME TITLE COMMAND...: one run; prints the milliseconds from exec until a window
# titled TITLE is mapped (found by polling the X server), and the resident kilobytes half a second
# later.
mapped_run() {
  local name=$1 title=$2
  shift 2
  local start mapped_at pid rss
  start=$(now_ns)
  "$@" >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err" &
  pid=$!
  track "$pid"
  until mapped "$title"; do
    running "$pid" || fail "$name ended before showing a window"
    sleep 0.002
  done
  mapped_at=$(now_ns)
  sleep 0.5
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  stop "$pid"
  awk -v a="$start" -v b="$mapped_at" -v rss="$rss" 'BEGIN {printf "%.3f %d\n", (b - a) / 1e6, rss}'
}

e2e_begin "$bin_dir"
command -v gmrun >/dev/null || fail "gmrun is not installed (scripts/deps test)"
export XDG_RUNTIME_DIR="$E2E_WORK"
start_x 2>/dev/null

export XDG_CONFIG_HOME="$E2E_WORK/config"
mkdir -p "$XDG_CONFIG_HOME"

declare -A title=([sdl-probe]='^Startup probe$' [bare_sdl_window]='^Bare SDL window$'
  [gmrun]='^Execute program' [riveroduzu]='^Nebbo Shell$')
declare -A command=([sdl-probe]="$bin_dir/sdl-probe --title Startup\ probe"
  [bare_sdl_window]="$bin_dir/bare_sdl_window" [gmrun]=gmrun [riveroduzu]="$bin_dir/riveroduzu")
declare -A painted_ms mapped_ms rss_kb
programs=(sdl-probe riveroduzu bare_sdl_window gmrun)
for program in "${programs[@]}"; do
  read -r -a argv <<<"${command[$program]}"
  [[ $program == sdl-probe ]] && argv=("$bin_dir/sdl-probe" --title "Startup probe")
  # A first run, not counted, so every counted one finds the files it reads in the page cache.
  mapped_run "$program" "${title[$program]}" "${argv[@]}" >/dev/null
  : >"$E2E_WORK/$program.painted"
  : >"$E2E_WORK/$program.mapped"
  for _ in $(seq "$runs"); do
    if [[ $program != gmrun && $program != riveroduzu ]]; then
      painted_run "$program" "${argv[@]}" >>"$E2E_WORK/$program.painted"
    fi
    mapped_run "$program" "${title[$program]}" "${argv[@]}" >>"$E2E_WORK/$program.mapped"
  done
  painted_ms[$program]=$(median <"$E2E_WORK/$program.painted")
  mapped_ms[$program]=$(awk '{print $1}' "$E2E_WORK/$program.mapped" | median)
  rss_kb[$program]=$(awk '{print $2}' "$E2E_WORK/$program.mapped" | median)
done

{
  printf '%s\n' "program painted_ms mapped_ms rss_MB"
  for program in "${programs[@]}"; do
    echo "$program ${painted_ms[$program]:--} ${mapped_ms[$program]} ${rss_kb[$program]}"
  done
} | awk 'NR == 1 {printf "%-16s %12s %12s %10s\n", $1, $2, $3, $4; next}
         {printf "%-16s %12s %12.1f %10.1f\n", $1, ($2 == "-" ? "-" : sprintf("%.1f", $2)), $3,
          $4 / 1024}'
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo
echo "sdl-probe / gmrun, time to mapped:       $(ratio "${mapped_ms[sdl-probe]}" "${mapped_ms[gmrun]}") (goal <= 1)"
echo "sdl-probe / gmrun, memory:               $(ratio "${rss_kb[sdl-probe]}" "${rss_kb[gmrun]}") (goal <= 0.6)"
echo "sdl-probe / bare SDL2, time to painted:  $(ratio "${painted_ms[sdl-probe]}" "${painted_ms[bare_sdl_window]}") (goal <= 1.1)"
echo "sdl-probe / bare SDL2, time to mapped:   $(ratio "${mapped_ms[sdl-probe]}" "${mapped_ms[bare_sdl_window]}") (goal <= 1.1)"
echo "sdl-probe / bare SDL2, memory:           $(ratio "${rss_kb[sdl-probe]}" "${rss_kb[bare_sdl_window]}") (goal <= 1.1)"
echo "shell / gmrun, time to mapped:           $(ratio "${mapped_ms[riveroduzu]}" "${mapped_ms[gmrun]}")"
echo "shell / gmrun, memory:                   $(ratio "${rss_kb[riveroduzu]}" "${rss_kb[gmrun]}")"
echo "shell / bare SDL2, time to mapped:       $(ratio "${mapped_ms[riveroduzu]}" "${mapped_ms[bare_sdl_window]}")"
echo "shell / bare SDL2, memory:               $(ratio "${rss_kb[riveroduzu]}" "${rss_kb[bare_sdl_window]}")"
