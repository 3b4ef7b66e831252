# Where the shell and nebbo-report meet, when the first place cannot be used: each such place is
# said in one line naming it and the reason, the next place in the order is taken by both, and the
# history still works (the report arrives and the command is saved).
source "$(dirname "$0")/shell_lib.sh"
private_tmp_begin "$1"  # each shell falls back to a /tmp/win16-<uid> of its own
uid=$(id -u)

# remembers NAME COMMAND LINE: the shell NAME, started, launches COMMAND, NEBBO's report reaches
# it, the command is saved at the close, and the shell said LINE (exactly) on standard error.
remembers() {
  local name=$1 command=$2 line=$3 win="WIN_$1"
  focus "${!win}"
  type_text "$command"
  xdotool key Return
  wait_launches "$((++launched))"
  expect_launch "$launched" "$command"
  wait_listed "${!win}"
  close_shell "$name"
  expect_setting MRUCommands Cmd0 "$command"
  grep -qxF -- "$line" "$E2E_WORK/$name.err" ||
    fail "$name: the shell did not say '$line' but: $(cat "$E2E_WORK/$name.err")"
  (($(grep -cxF -- "$line" "$E2E_WORK/$name.err") == 1)) || fail "$name: said more than once"
}
launched=0
fallback="/tmp/win16-$uid"
runtime="$XDG_RUNTIME_DIR"

XDG_RUNTIME_DIR=/proc start_shell proc "${PRIVATE_TMP[@]}"
remembers proc "under proc" \
  "riveroduzu: cannot use /proc/win16: cannot be made: No such file or directory; trying $fallback"

: >"$E2E_WORK/a-file"
XDG_RUNTIME_DIR="$E2E_WORK/a-file" start_shell file "${PRIVATE_TMP[@]}"
remembers file "under a file" \
  "riveroduzu: cannot use $E2E_WORK/a-file/win16: cannot be made: Not a directory; trying $fallback"

mkdir -m 0755 "$runtime/win16"
start_shell open_mode "${PRIVATE_TMP[@]}"
remembers open_mode "open to others" \
  "riveroduzu: cannot use $runtime/win16: has mode 0755, not 0700; trying $fallback"
rmdir "$runtime/win16" 2>/dev/null || rm -rf "$runtime/win16"

# 100 characters: the socket's path would not fit a socket address for any process id.
long="$E2E_WORK/"
long+=$(printf 'r%.0s' $(seq $((100 - ${#long}))))
mkdir -m 0700 "$long"
XDG_RUNTIME_DIR="$long" start_shell long "${PRIVATE_TMP[@]}"
remembers long "a long runtime directory" \
  "riveroduzu: cannot use $long/win16: too long for a socket's address (106 bytes, at most 92); trying $fallback"

# Another user made /tmp/win16-<uid> first: the cache directory takes over.
export XDG_CACHE_HOME="$E2E_WORK/cache"
unset XDG_RUNTIME_DIR
TMP_SETUP="mkdir -m 0700 $fallback && chown 65534:65534 $fallback" start_shell squatted \
  "${PRIVATE_TMP[@]}"
remembers squatted "squatted tmp" \
  "riveroduzu: cannot use $fallback: belongs to user 65534, not $uid; trying $XDG_CACHE_HOME/win16"
export XDG_RUNTIME_DIR="$runtime"

# A directory at the shell's own socket name stays; the shell listens under another name.
mkdir -p -m 0700 "$runtime/win16"
start_shell planted "${PRIVATE_TMP[@]}" bash -c 'mkdir "$XDG_RUNTIME_DIR/win16/$$.sock" && exec "$0"'
remembers planted "planted" \
  "riveroduzu: $runtime/win16/$PID_planted.sock is not a socket and stays; listening on $runtime/win16/$PID_planted-1.sock"
[[ -d "$runtime/win16/$PID_planted.sock" ]] || fail "the planted directory was removed"

# No place at all: the shell does not run deaf to every report; it says why and ends with 1.
: >"$E2E_WORK/cache/win16.file"
status=0
XDG_RUNTIME_DIR=/proc XDG_CACHE_HOME="$E2E_WORK/cache/win16.file" TMP_SETUP=": >$fallback" \
  timeout 20 "${PRIVATE_TMP[@]}" "$BIN_DIR/riveroduzu" 2>"$E2E_WORK/nowhere.err" || status=$?
((status == 1)) || fail "status $status with no place to meet"
expected="riveroduzu: cannot use /proc/win16: cannot be made: No such file or directory; trying $fallback
riveroduzu: cannot use $fallback: is not a directory; trying $E2E_WORK/cache/win16.file/win16
riveroduzu: cannot use $E2E_WORK/cache/win16.file/win16: cannot be made: Not a directory; no place is left for messages between programs
riveroduzu: cannot take messages from other programs: no runtime directory can be used
riveroduzu: the main window could not be prepared"
[[ "$(cat "$E2E_WORK/nowhere.err")" == "$expected" ]] ||
  fail "with no place to meet the shell said: $(cat "$E2E_WORK/nowhere.err")"
echo PASS
