# The command line as a script or a launcher sees it: --help and --version answer on standard
# output without a display, an unknown option is refused with the usage before any window, and
# without a display the shell says why in one line.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
export XDG_CONFIG_HOME="$E2E_WORK/settings" XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# check NAME STATUS OUT ERR ARGUMENTS...: the shell run without a display with ARGUMENTS ends with
# STATUS, and its whole standard output and error match the extended regular expressions OUT and
# ERR (newlines and all); an empty pattern asks for nothing at all.
check() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4 status=0
  shift 4
  env -u DISPLAY -u WAYLAND_DISPLAY "$BIN_DIR/riveroduzu" "$@" \
    >"$E2E_WORK/out" 2>"$E2E_WORK/err" || status=$?
  ((status == want_status)) || fail "$name: status $status, expected $want_status"
  matches "$want_out" "$E2E_WORK/out" || fail "$name: standard output was '$(cat "$E2E_WORK/out")'"
  matches "$want_err" "$E2E_WORK/err" || fail "$name: standard error was '$(cat "$E2E_WORK/err")'"
  [[ $want_status != 1 ]] || (($(wc -l <"$E2E_WORK/err") == 1)) ||
    fail "$name: not one line on standard error: $(cat "$E2E_WORK/err")"
}

matches() { if [[ -z "$1" ]]; then [[ ! -s "$2" ]]; else grep -Ezq -- "$1" "$2"; fi; }

usage='Usage: riveroduzu \[--help \| --version\]'
check help 0 "^$usage
Smart shell for NEBBO application\.
.*  --help +show this help and exit
  --version +show the version and exit
.*\$" '' --help
check version 0 '^riveroduzu [0-9]+\.[0-9]+
$' '' --version
check "help after other words" 0 "^$usage
" '' some words --help
check "unknown option" 2 '' "^riveroduzu: unknown option --bogus
$usage
$" --bogus
check "unknown short option" 2 '' "^riveroduzu: unknown option -x
$usage
$" -x
check "no display" 1 '' '^riveroduzu: no display to open: ' plain words

# An answer that cannot be written is not a success.
status=0
"$BIN_DIR/riveroduzu" --help >/dev/full 2>"$E2E_WORK/full.err" || status=$?
((status == 1)) || fail "status $status when the help could not be written"
grep -qx 'riveroduzu: cannot write the answer: No space left on device' "$E2E_WORK/full.err" ||
  fail "not said: $(cat "$E2E_WORK/full.err")"

# With a display, --help and a bad option still open no window.
start_x
for arguments in --help --version --bogus; do
  status=0
  "$BIN_DIR/riveroduzu" "$arguments" >/dev/null 2>&1 || status=$?
  ((status == 0 || status == 2)) || fail "$arguments with a display: status $status"
done
[[ -z "$(xdotool search --name '^Nebbo Shell$' 2>/dev/null)" ]] || fail "a window was opened"
echo PASS
