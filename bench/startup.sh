#!/usr/bin/env bash
# Whole-process start-up on one virtual X server without a window manager: the shell
# (riveroduzu), a bare Xlib window of the shell's size filled by one XPutImage, gmrun (a GTK run
# dialog) and dmenu, interleaved round by round. For each: time from the spawn to its window
# mapped, to its first pixels on the screen and to its final pixels (ready: the last change before
# they stayed the same for 500 ms), and its peak resident memory once they have settled, all
# measured from outside by build/bin/startup_watch. Figures are medians over the rounds.
#
#   bench/startup.sh [BIN_DIR] [ROUNDS] [NAME=PROGRAM...]      (defaults: build/bin, 15)
#
# Each NAME=PROGRAM is one more program measured the same way in the same rounds, such as the shell
# of another build: `bench/startup.sh build/bin 15 before=/tmp/old/build/bin/riveroduzu`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../build/bin}" && pwd)
rounds=${2:-15}
declare -A extra=()
for named in "${@:3}"; do
  extra[${named%%=*}]=${named#*=}
done
source "$here/../tests/e2e/lib.sh"

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

e2e_begin "$bin_dir"
for tool in gmrun dmenu; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps test)"
done
[[ -x "$bin_dir/startup_watch" ]] || fail "no $bin_dir/startup_watch (build with benchmarks on)"
export XDG_RUNTIME_DIR="$E2E_WORK/runtime" XDG_CONFIG_HOME="$E2E_WORK/config" HOME="$E2E_WORK/home"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME" "$HOME"
unset DBUS_SESSION_BUS_ADDRESS XMODIFIERS
start_x 2>/dev/null

# run PROGRAM: one measured start; appends "mapped first_pixels ready rss" to its figures.
run() {
  case $1 in
    riveroduzu) "$bin_dir/startup_watch" "$bin_dir/riveroduzu" ;;
    bare) "$bin_dir/startup_watch" "$bin_dir/bare_x11_window" --size 254x62 ;;
    gmrun) "$bin_dir/startup_watch" gmrun ;;
    dmenu) "$bin_dir/startup_watch" dmenu <"$E2E_WORK/dmenu.items" ;;
    *) "$bin_dir/startup_watch" "${extra[$1]}" ;;
  esac >>"$E2E_WORK/$1.figures" 2>>"$E2E_WORK/$1.err" || { cat "$E2E_WORK/$1.err" >&2; return 1; }
}

echo riveroduzu >"$E2E_WORK/dmenu.items"
programs=(riveroduzu bare gmrun dmenu "${!extra[@]}")
for program in "${programs[@]}"; do
  : >"$E2E_WORK/$program.figures"
  run "$program" # not counted: every counted start finds the files it reads in the page cache
  : >"$E2E_WORK/$program.figures"
done
for _ in $(seq "$rounds"); do
  for program in "${programs[@]}"; do
    run "$program"
  done
done

declare -A mapped first ready rss
printf '%-12s %10s %16s %9s %12s\n' program mapped_ms first_pixels_ms ready_ms peak_rss_MB
for program in "${programs[@]}"; do
  figures="$E2E_WORK/$program.figures"
  mapped[$program]=$(awk '{print $1}' "$figures" | median)
  first[$program]=$(awk '{print $2}' "$figures" | median)
  ready[$program]=$(awk '{print $3}' "$figures" | median)
  rss[$program]=$(awk '{print $4}' "$figures" | median)
  printf '%-12s %10.1f %16.1f %9.1f %12.1f\n' "$program" "${mapped[$program]}" \
    "${first[$program]}" "${ready[$program]}" \
    "$(awk -v kb="${rss[$program]}" 'BEGIN {print kb / 1024}')"
done
echo
echo "($rounds rounds, medians)"
echo "shell / gmrun, ready:          $(ratio "${ready[riveroduzu]}" "${ready[gmrun]}") (goal <= 0.15)"
echo "shell / dmenu, ready:          $(ratio "${ready[riveroduzu]}" "${ready[dmenu]}") (goal <= 0.25)"
echo "shell / gmrun, memory:         $(ratio "${rss[riveroduzu]}" "${rss[gmrun]}") (goal <= 0.22)"
echo "shell / gmrun, first pixels:   $(ratio "${first[riveroduzu]}" "${first[gmrun]}")"
echo "shell / dmenu, memory:         $(ratio "${rss[riveroduzu]}" "${rss[dmenu]}")"
echo "shell / bare, ready:           $(ratio "${ready[riveroduzu]}" "${ready[bare]}")"
echo "shell / bare, memory:          $(ratio "${rss[riveroduzu]}" "${rss[bare]}")"
echo "bare / gmrun, memory:          $(ratio "${rss[bare]}" "${rss[gmrun]}")"
