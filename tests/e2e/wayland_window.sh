# On Wayland the shell shows its window through weston, as weston's own screenshooter sees it:
# the active caption, the command box and the picture buttons, at the window's logical size.
# A compositor without a seat (weston's headless back end) gets a clear message, not a crash.
source "$(dirname "$0")/wayland_lib.sh"
wayland_begin "$1"

start_wayland_shell main
file=$(weston_shot wayland_window)
read -r x y w < <(caption_at "$file") || fail "the screenshot shows no active caption"
# The blue runs from the system-menu box to the right border (254 - 1 - 18 - 1), 17 high above
# the caption's bottom line.
((w == 234)) || fail "the caption is $w wide, expected 234"
[[ "$(pixel "$file" $((x + 3)) $((y + 16)))" == "$ACTIVE_CAPTION" ]] || fail "the caption is short"
[[ "$(pixel "$file" $((x + 3)) $((y + 17)))" != "$ACTIVE_CAPTION" ]] || fail "the caption is tall"
# The command box (white) and the face (grey) below the caption.
region_has_colour "$file" $((x - 5)) $((y + 25)) 150 10 '#FFFFFF' || fail "no command box"
region_has_colour "$file" $((x - 15)) $((y + 40)) 200 5 '#C0C0C0' || fail "no window face"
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
