# Without any display the X11 back end is not made, and the program says why in one line and ends
# with status 1.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$E2E_WORK" "$BIN_DIR/x11-probe" \
  >"$E2E_WORK/none.out" 2>"$E2E_WORK/none.err" || status=$?
((status == 1)) || fail "status $status without a display"
[[ $(wc -l <"$E2E_WORK/none.err") -eq 1 ]] || fail "not one line: $(cat "$E2E_WORK/none.err")"
grep -q 'DISPLAY and WAYLAND_DISPLAY are not set' "$E2E_WORK/none.err" || fail "no reason given"
grep -q 'an X or Wayland display is needed' "$E2E_WORK/none.err" || fail "no hint given"

# A display that is named but not there is named in the message.
status=0
env -u WAYLAND_DISPLAY DISPLAY=:97 XDG_RUNTIME_DIR="$E2E_WORK" "$BIN_DIR/x11-probe" \
  >"$E2E_WORK/gone.out" 2>"$E2E_WORK/gone.err" || status=$?
((status == 1)) || fail "status $status with a missing display"
grep -q 'X display ":97"' "$E2E_WORK/gone.err" || fail "display not named: $(cat "$E2E_WORK/gone.err")"
echo PASS
