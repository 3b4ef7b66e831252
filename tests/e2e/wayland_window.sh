# On Wayland the shell shows its window through weston, as weston's own screenshooter sees it:
# the active caption, the command box and the picture buttons, at the window's logical size.
# A compositor without a seat (weston's headless back end) gets a clear message, not a crash.
source "$(dirname "$0")/wayland_lib.sh"
wayland_begin "$1"

start_wayland_shell main
file=$(weston_shot wayland_window)
expect_main_window "$file"
type_text 'on wayland'
xdotool key Return
wait_launches 1
expect_launch 1 'on wayland'
kill -TERM "$PID_main"
expect_exit main
[[ ! -s "$E2E_WORK/main.err" ]] || fail "the shell said: $(cat "$E2E_WORK/main.err")"

# weston without a seat: the shell ends at once with one line saying so.
headless_socket="riveroduzu-e2e-headless-$$-$RANDOM"
weston --backend=headless-backend.so --use-pixman --socket="$headless_socket" --idle-time=0 \
  >"$E2E_WORK/headless.out" 2>&1 &
track $!
wait_until 10 test -S "$XDG_RUNTIME_DIR/$headless_socket" || fail "headless weston did not start"
status=0
env -u DISPLAY WAYLAND_DISPLAY="$headless_socket" timeout 10 "$BIN_DIR/riveroduzu" \
  >"$E2E_WORK/seatless.out" 2>"$E2E_WORK/seatless.err" || status=$?
((status != 0 && status != 124)) || fail "without a seat the shell ended with status $status"
grep -q 'offers no seat' "$E2E_WORK/seatless.err" ||
  fail "without a seat the shell said: $(cat "$E2E_WORK/seatless.err")"
(($(wc -l <"$E2E_WORK/seatless.err") == 1)) || fail "more than one line: $(cat "$E2E_WORK/seatless.err")"
echo PASS
