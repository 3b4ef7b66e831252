# The shell under kwin (KDE's compositor), headless, one session for every check:
# - its window as kwin's screenshot sees it; typing and Enter start nebbo with the typed text;
# - Alt+Down opens the recent list below the box, an item chosen from it starts again;
# - a click on the system-menu box opens the menu, "Setup Nebbo..." the dialog, whose OK writes
#   the settings file and gives the keyboard back;
# - Alt+F4 closes the shell with the list written; nebbo gets an activation token, and the
#   sample nebbo, launched, opens with the keyboard through it;
# - text selected in the box is the primary selection, a middle click pastes another program's;
# - an input method that kwin starts itself (zwp_input_method_v1): its composition below the caret,
#   its commit in the box before the Return that follows, let go while a button has the focus.
source "$(dirname "$0")/compositor_lib.sh"
compositor_begin "$1"
make_kwin_input_method
start_kwin 1 --inputmethod "$KWIN_INPUT_METHOD"
start_desk_shell main
check_shell_basics
start_desk_shell paste
check_primary_selection paste
start_desk_shell composing WAYLAND_DEBUG=client
check_input_method composing
start_desk_shell handoff PATH="$(sample_nebbo_path)"
check_handoff handoff
echo PASS
