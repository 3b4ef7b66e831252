#!/usr/bin/env bash
# Key to screen while typing, on one virtual X server without a window manager: `a` and BackSpace
# in turn sent through XTest, each timed by build/bin/key_watch from the key to the window's
# pixels changing (echo) and to the screen below the window's top settling (settled: the list of
# suggestions shown or gone). Cases, taking turns run by run:
#   shell           completion on, 20 recent commands starting with `a`, 20 000 files in the
#                   current directory
#   gmrun           the same history (its ~/.gmrun_history), the same directory
#   shell-empty     the shell in an empty current directory
#   shell-off       the shell with completion off (AutoComplete=0), in the 20 000-file directory
#
#   bench/key_to_screen.sh [BIN_DIR] [RUNS] [KEYS]     (defaults: build/bin, 3, 60)
# Figures are medians over all the keys of a case, in milliseconds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "${1:-$here/../build/bin}" && pwd)
runs=${2:-3}
keys=${3:-60}
source "$here/../tests/e2e/lib.sh"

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

e2e_begin "$bin_dir"
command -v gmrun >/dev/null || fail "gmrun is not installed (scripts/deps test)"
[[ -x "$bin_dir/key_watch" ]] || fail "no $bin_dir/key_watch (build with benchmarks on)"
export XDG_RUNTIME_DIR="$E2E_WORK/runtime" HOME="$E2E_WORK/home"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME" "$E2E_WORK/config-on" "$E2E_WORK/config-off" "$E2E_WORK/many" "$E2E_WORK/empty"
unset DBUS_SESSION_BUS_ADDRESS XMODIFIERS
start_x 2>/dev/null

recent() { for i in $(seq 0 19); do echo "a-command-$i"; done; }
{
  echo "[MRUCommands]"
  i=0
  while read -r command; do echo "Cmd$i=$command" && i=$((i + 1)); done < <(recent)
} >"$E2E_WORK/config-on/nebbo.ini"
{
  cat "$E2E_WORK/config-on/nebbo.ini"
  printf '[Preferences]\nAutoComplete=0\n'
} >"$E2E_WORK/config-off/nebbo.ini"
recent >"$HOME/.gmrun_history"
(cd "$E2E_WORK/many" && seq -f 'file-%05g' 1 20000 | xargs touch)

# run CASE: one run of KEYS keys; appends "KEY echo settled" lines to the case's figures.
run() {
  local watch=("$bin_dir/key_watch" --keys "$keys")
  case $1 in
    shell) (cd "$E2E_WORK/many" && XDG_CONFIG_HOME="$E2E_WORK/config-on" "${watch[@]}" "$bin_dir/riveroduzu") ;;
    gmrun) (cd "$E2E_WORK/many" && "${watch[@]}" gmrun) ;;
    shell-empty) (cd "$E2E_WORK/empty" && XDG_CONFIG_HOME="$E2E_WORK/config-on" "${watch[@]}" "$bin_dir/riveroduzu") ;;
    shell-off) (cd "$E2E_WORK/many" && XDG_CONFIG_HOME="$E2E_WORK/config-off" "${watch[@]}" "$bin_dir/riveroduzu") ;;
  esac >>"$E2E_WORK/$1.figures" 2>>"$E2E_WORK/$1.err" || { cat "$E2E_WORK/$1.err" >&2; return 1; }
}

cases=(shell gmrun shell-empty shell-off)
for case in "${cases[@]}"; do
  : >"$E2E_WORK/$case.figures"
done
for _ in $(seq "$runs"); do
  for case in "${cases[@]}"; do
    run "$case"
  done
done

declare -A echo_all
printf '%-12s %10s %10s %14s %12s %7s\n' case echo_ms a_echo_ms BackSpace_echo settled_a_ms missed
for case in "${cases[@]}"; do
  figures="$E2E_WORK/$case.figures"
  echo_all[$case]=$(awk '$2 != "-" {print $2}' "$figures" | median)
  printf '%-12s %10.2f %10.2f %14.2f %12.2f %7d\n' "$case" "${echo_all[$case]}" \
    "$(awk '$1 == "a" && $2 != "-" {print $2}' "$figures" | median)" \
    "$(awk '$1 == "BackSpace" && $2 != "-" {print $2}' "$figures" | median)" \
    "$(awk '$1 == "a" {print $3}' "$figures" | median)" \
    "$(awk '$2 == "-"' "$figures" | wc -l)"
done
echo
echo "($runs runs of $keys keys, medians; missed: keys after which the window never changed)"
echo "shell / gmrun, key to screen:  $(ratio "${echo_all[shell]}" "${echo_all[gmrun]}") (goal <= 1)"
