# On Wayland the shell ends as at a session end, with the confirmed command in the settings file,
# when SIGTERM comes and when the compositor goes away under it (with one line
# saying so).
source "$(dirname "$0")/wayland_lib.sh"
wayland_begin "$1"

start_wayland_shell first
type_text 'signalled run'
xdotool key Return
wait_launches 1
read -r x y w < <(caption_at) || fail "no active caption"
wayland_wait_listed "$x" "$y"
kill -TERM "$PID_first"
wait_exit "$PID_first"
((EXIT_STATUS == 0)) || fail "after SIGTERM the shell ended with status $EXIT_STATUS"
expect_setting MRUCommands Cmd0 'signalled run'

start_wayland_shell second
type_text 'compositor gone'
xdotool key Return
wait_launches 2
read -r x y w < <(caption_at) || fail "no active caption"
wayland_wait_listed "$x" "$y"
kill -KILL "$WESTON_PID"
expect_exit second
expect_setting MRUCommands Cmd0 'compositor gone'
expect_setting MRUCommands Cmd1 'signalled run'
grep -q 'Wayland compositor' "$E2E_WORK/second.err" ||
  fail "the shell did not say why it ended: $(cat "$E2E_WORK/second.err")"
(($(wc -l <"$E2E_WORK/second.err") == 1)) ||
  fail "more than one line on stderr: $(cat "$E2E_WORK/second.err")"
echo PASS
