# A folder on a file system that never answers (a network file system whose server has gone):
# typing a path into it delays no key, the text still reaches NEBBO whole, and the shell closes
# with its list written while its look into the folder is still waiting.
source "$(dirname "$0")/shell_lib.sh"
if [[ ! -c /dev/fuse ]] || ! unshare --mount --propagation private true 2>/dev/null; then
  echo "SKIP: needs /dev/fuse and the right to make a mount namespace of its own (root)"
  exit 77
fi
shell_begin "$1"

# The shell and the stalled file system share a mount namespace of their own: nothing else on the
# machine can stumble into the mount, and it goes with them.
mkdir -p "$E2E_WORK/net"
mkfifo "$E2E_WORK/fuse.in"
exec {fuse_in}<>"$E2E_WORK/fuse.in"
STALLED=(unshare --mount --propagation private bash -c '
  python3 "$STALLED_FS" "$E2E_WORK/net" <"$E2E_WORK/fuse.in" >"$E2E_WORK/fuse.out" \
    2>"$E2E_WORK/fuse.err" &
  echo $! >"$E2E_WORK/fuse.pid"
  until grep -q ready "$E2E_WORK/fuse.out" 2>/dev/null; do
    kill -0 $! 2>/dev/null || exit 1
    sleep 0.05
  done
  exec "$0" "$@"')
STALLED_FS="$(cd "$(dirname "$0")" && pwd)/stalled_file_system.py"
export STALLED_FS E2E_WORK
cd "$E2E_WORK"
# Ends the file system's server (its input ends) before the cleanup ends the X server.
trap 'status=$?; set +e; exec {fuse_in}>&-; kill "$(cat fuse.pid 2>/dev/null)" 2>/dev/null
  (exit $status); e2e_cleanup' EXIT

# A sanitized shell runs without its leak check: LeakSanitizer stops every thread of the program to
# look at its memory, and the one waiting on the stalled file system cannot be stopped.
start_shell main "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "${STALLED[@]}"
focus "$WIN_main"
type_text "net/data"
xdotool key Return
wait_launches 1
expect_launch 1 "net/data"

# Another look into the folder while the first still waits, then the close.
type_text "net/"
close_shell main
[[ "$(settings_value MRUCommands Cmd0)" == "net/data" ]] || fail "the list was not written"

# With its input ended the file system's server lets the mount go and ends: nothing is left behind.
exec {fuse_in}>&-
wait_until 10 not running "$(cat "$E2E_WORK/fuse.pid")" || fail "the stalled file system's server still runs after its input ended"
echo PASS
