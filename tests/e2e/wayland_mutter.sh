# The shell under mutter (GNOME's compositor), headless, one session for every check:
# - started while the seat has no devices (no remote-desktop session yet), it takes the keyboard
#   and the pointer that come with one;
# - its window as mutter's screen cast sees it; typing and Enter start nebbo with the typed text;
# - Alt+Down opens the recent list below the box, an item chosen from it starts again;
# - a click on the system-menu box opens the menu, "Setup Nebbo..." the dialog, whose OK writes
#   the settings file and gives the keyboard back;
# - Alt+F4 closes the shell with the list written; nebbo gets an activation token, and the
#   sample nebbo, launched, opens with the keyboard through it;
# - text selected in the box is the primary selection, a middle click pastes another program's.
source "$(dirname "$0")/compositor_lib.sh"
compositor_begin "$1"
start_mutter_without_input
seat_has keyboard && fail "mutter's seat has a keyboard before any input source"
spawn_shell main
wait_until 10 shell_waiting main || fail "the shell main did not start: $(cat "$E2E_WORK/main.err")"
start_mutter_input
wait_until 20 desk_caption >/dev/null || fail "the shell main showed no active window"
check_shell_basics
start_desk_shell paste
check_primary_selection paste
start_desk_shell handoff PATH="$(sample_nebbo_path)"
check_handoff handoff
echo PASS
