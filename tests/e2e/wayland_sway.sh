# The shell under sway (wlroots), headless, one session for every check:
# - started while the seat has no devices yet, it takes the keyboard and the pointer that come
#   later, and a keyboard that goes and comes back;
# - its window as grim sees it; typing and Enter start nebbo with the typed text;
# - Alt+Down opens the recent list below the box, an item chosen from it starts again;
# - a click on the system-menu box opens the menu, "Setup Nebbo..." the dialog, whose OK writes
#   the settings file and gives the keyboard back;
# - Alt+F4 closes the shell with the list written; nebbo gets an activation token, and the
#   sample nebbo, launched, opens with the keyboard through it;
# - text selected in the box is the primary selection, a middle click pastes another program's;
# - an input method (zwp_input_method_v2): its composition below the caret, its commit in the box
#   before the Return that follows, let go while a button has the focus.
source "$(dirname "$0")/compositor_lib.sh"
compositor_begin "$1"
start_sway

# No keyboard and no pointer on the seat: the shell starts all the same, and takes them as they
# are plugged in.
seat_has keyboard && fail "sway's seat has a keyboard before any was plugged in"
start_desk_shell main
start_sway_keyboard
desk_type 'typed while plugged in'
# The keyboard goes and comes back: keys reach the shell again (check_shell_basics types).
stop_sway_keyboard
running "$PID_main" || fail "the shell ended when the keyboard went"
start_sway_keyboard
# The keyboard's return activates the window again, which selects the box's text from its start:
# End first, so that Shift+Home selects all of it.
desk_key End
desk_key shift+Home
desk_key BackSpace
start_driver --input-method-v2
wait_until 10 seat_has pointer || fail "the virtual pointer never reached the seat"
check_shell_basics
start_desk_shell paste
check_primary_selection paste
use_driver_input_method
start_desk_shell composing WAYLAND_DEBUG=client
check_input_method composing
start_desk_shell handoff PATH="$(sample_nebbo_path)"
check_handoff handoff
echo PASS
