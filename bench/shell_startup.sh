#!/usr/bin/env bash
# Whole-process figures of the real shell under a virtual X server without a window manager:
#   (a) exec to its window mapped and resident memory half a second later, beside a bare Xlib
#       window and gmrun, measured the same way in the same run;
#   (b) Enter in the command box to the recording nebbo running (its first line's timestamp);
#   (c) nebbo's report sent to the command written by the shell: the report, then SIGTERM at
#       once, measured from the report's start to the shell's exit with Cmd0 in the file;
#   (d) SIGTERM to exit with a full list (20 items) on a 20-line and on a 10,000-line settings file.
#
#   bench/shell_startup.sh [BIN_DIR] [RUNS]      (defaults: build/bin, 11)
# Figures are medians over the runs, in milliseconds (memory in MB).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../build/bin}" && pwd)
runs=${2:-11}
source "$here/../tests/e2e/shell_lib.sh"

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f\n", (b - a) / 1e6}'; }

# mapped_run TITLE COMMAND...: "milliseconds to mapped, resident kB half a second later".
mapped_run() {
  local title=$1
  shift
  local start pid mapped_at rss
  start=$(now_ns)
  "$@" >/dev/null 2>&1 &
  pid=$!
  track "$pid"
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    running "$pid" || fail "$1 ended before showing a window"
    sleep 0.002
  done
  mapped_at=$(now_ns)
  sleep 0.5
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(ms "$start" "$mapped_at") $rss"
}

# term_to_exit PID: milliseconds from SIGTERM to the process's end.
term_to_exit() {
  local start
  start=$(now_ns)
  kill -TERM "$1"
  wait "$1" 2>/dev/null || true
  ms "$start" "$(now_ns)"
}

shell_begin "$bin_dir"
command -v gmrun >/dev/null || fail "gmrun is not installed (scripts/deps test)"

declare -A title=([riveroduzu]='^Nebbo Shell$' [bare_x11_window]='^Bare X11 window$'
  [gmrun]='^Execute program')
declare -A argv=([riveroduzu]="$bin_dir/riveroduzu" [bare_x11_window]="$bin_dir/bare_x11_window"
  [gmrun]=gmrun)
declare -A mapped_ms rss_kb
programs=(riveroduzu bare_x11_window gmrun)
for program in "${programs[@]}"; do
  mapped_run "${title[$program]}" "${argv[$program]}" >/dev/null  # warms the page cache
  : >"$E2E_WORK/$program.mapped"
  for _ in $(seq "$runs"); do
    rm -f "$SETTINGS_FILE"
    mapped_run "${title[$program]}" "${argv[$program]}" >>"$E2E_WORK/$program.mapped"
  done
  mapped_ms[$program]=$(awk '{print $1}' "$E2E_WORK/$program.mapped" | median)
  rss_kb[$program]=$(awk '{print $2}' "$E2E_WORK/$program.mapped" | median)
done

# (b) Enter to nebbo running.
: >"$E2E_WORK/enter"
for i in $(seq "$runs"); do
  : >"$RECORD_FILE"
  : >"$REPORTS_FILE"
  rm -f "$RECORD_FILE.times"
  start_shell b
  focus "$WIN_b"
  type_text "run $i"
  start=$(now_ns)
  xdotool key Return
  wait_launches 1
  echo "$(ms "$start" "$(head -n 1 "$RECORD_FILE.times")")" >>"$E2E_WORK/enter"
  wait_listed "$WIN_b"
  kill -TERM "$PID_b"
  wait "$PID_b" 2>/dev/null || true
done

# (c) the report to the command in the file: report, then SIGTERM at once. A report and a quit
# that reach the shell in the same turn of its loop may be taken in either order; such a run is
# counted as missed, not timed.
: >"$E2E_WORK/report"
missed=0
for i in $(seq "$runs"); do
  rm -f "$SETTINGS_FILE"
  start_shell c
  start=$(now_ns)
  "$bin_dir/nebbo-report" 32
  kill -TERM "$PID_c"
  wait "$PID_c" 2>/dev/null || true
  end=$(now_ns)
  if ! settings_value MRUCommands Cmd0 >/dev/null; then
    missed=$((missed + 1))
    continue
  fi
  echo "$(ms "$start" "$end")" >>"$E2E_WORK/report"
done
note "(c) runs where the quit was taken before the report: $missed of $runs"

# (d) closing with a full list on a short and a long settings file.
fill_settings() {
  {
    echo "[MRUCommands]"
    for k in $(seq 0 19); do echo "Cmd$k=command number $k with a few words"; done
    for k in $(seq 1 $(($1 - 21))); do
      ((k % 50 == 1)) && echo "[Section$k]"
      echo "Key$k=value of line $k"
    done
  } >"$SETTINGS_FILE"
}
declare -A close_ms
for lines in 20 10000; do
  : >"$E2E_WORK/close$lines"
  for _ in $(seq "$runs"); do
    if ((lines == 20)); then fill_settings 21; else fill_settings "$lines"; fi
    start_shell d
    term_to_exit "$PID_d" >>"$E2E_WORK/close$lines"
    settings_value MRUCommands Cmd19 >/dev/null || fail "the full list was not written back"
  done
  close_ms[$lines]=$(median <"$E2E_WORK/close$lines")
done

printf '%-16s %12s %10s\n' program mapped_ms rss_MB
for program in "${programs[@]}"; do
  awk -v p="$program" -v t="${mapped_ms[$program]}" -v r="${rss_kb[$program]}" \
    'BEGIN {printf "%-16s %12.1f %10.1f\n", p, t, r / 1024}'
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo
echo "shell / gmrun, time to mapped:      $(ratio "${mapped_ms[riveroduzu]}" "${mapped_ms[gmrun]}") (goal <= 1)"
echo "shell / gmrun, memory:              $(ratio "${rss_kb[riveroduzu]}" "${rss_kb[gmrun]}") (goal <= 0.6)"
echo "shell / bare Xlib, time to mapped:  $(ratio "${mapped_ms[riveroduzu]}" "${mapped_ms[bare_x11_window]}") (goal <= 1.1)"
echo "shell / bare Xlib, memory:          $(ratio "${rss_kb[riveroduzu]}" "${rss_kb[bare_x11_window]}") (goal <= 1.1)"
echo
echo "Enter to nebbo running:                    $(median <"$E2E_WORK/enter") ms"
echo "report sent to shell exited with Cmd0:     $(median <"$E2E_WORK/report") ms (includes SIGTERM-to-exit)"
echo "SIGTERM to exit, 20 items, 20-line file:   ${close_ms[20]} ms"
echo "SIGTERM to exit, 20 items, 10000-line file: ${close_ms[10000]} ms"
