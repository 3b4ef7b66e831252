# Under a window manager (openbox) a window of the X11 back end names itself riveroduzu/RIVERODUZU,
# carries its icon, an owned dialog is transient for its owner, and Alt+F4, which the window
# manager takes, arrives as a close request for the window it was meant for.
source "$(dirname "$0")/lib.sh"
active_is() { [[ "$(xdotool getactivewindow)" == "$1" ]]; }
e2e_begin "$1"
start_x

start_probe probe --title "Managed probe"
main=$(find_window "Managed probe")
wait_line probe '^focus_gained window=1 '

xprop -id "$main" WM_CLASS | grep -q '= "riveroduzu", "RIVERODUZU"$' ||
  fail "WM_CLASS is $(xprop -id "$main" WM_CLASS)"
xprop -id "$main" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32x32 icon on the window"
[[ "$(xprop -id "$main" _NET_WM_PID | grep -Eo '[0-9]+$')" == "$PID_probe" ]] || fail "no _NET_WM_PID"

xdotool key F8
wait_line probe '^dialog_shown$'
dialog=$(find_window "Probe dialog")
transient=$(xprop -id "$dialog" WM_TRANSIENT_FOR | grep -Eo '0x[0-9a-f]+$')
((transient == main)) || fail "dialog is transient for $transient, not for $main"
screenshot x11_window_manager >/dev/null

# The window manager activates the new dialog; Alt+F4 closes it, then the main window.
wait_until 10 active_is "$dialog" || fail "the dialog was not activated"
xdotool key alt+F4
wait_line probe '^close_request window=3 '
wait_line probe '^dialog_closed$'
wait_until 10 active_is "$main" || fail "focus did not return to the owner"
xdotool key alt+F4
wait_line probe '^close_request window=1 '
wait_exit "$PID_probe"
((EXIT_STATUS == 0)) || fail "status $EXIT_STATUS after closing"
echo PASS
