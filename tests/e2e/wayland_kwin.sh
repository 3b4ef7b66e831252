# The shell under kwin (KDE's compositor), headless, one session for every check:
# - its window as kwin's screenshot sees it; typing and Enter start nebbo with the typed text;
# - Alt+Down opens the recent list below the box, an item chosen from it starts again;
# - a click on the system-menu box opens the menu, "Setup Nebbo..." the dialog, whose OK writes
#   the settings file and gives the keyboard back;
# - Alt+F4 closes the shell with the list written;
# - text selected in the box is the primary selection, a middle click pastes another program's.
source "$(dirname "$0")/compositor_lib.sh"
compositor_begin "$1"
start_kwin
start_desk_shell main
check_shell_basics
start_desk_shell paste
check_primary_selection paste
echo PASS
