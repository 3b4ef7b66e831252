# The Browse picture button opens the open-file dialog; a program's full path typed there is, with
# quick launch on (the default), started at once as nebbo's one argument.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

tools="$E2E_WORK/tools dir"
mkdir -p "$tools"
printf '#!/bin/sh\n' >"$tools/tool.exe"
chmod 755 "$tools/tool.exe"

start_shell main
focus "$WIN_main"
# The Browse button is the left one of the pair right of the command box.
read -r x y w h < <(window_geometry "$WIN_main")
xdotool mousemove $((x + w - 42)) $((y + 37))
xdotool mousemove_relative 1 0
xdotool click 1
wait_window Browse >/dev/null
# The dialog takes the keyboard itself: nothing outside gives it the focus.
shot shell_browse_dialog >/dev/null
type_text "$tools/tool.exe"
xdotool key Return
wait_gone Browse
wait_launches 1
expect_launch 1 "$tools/tool.exe"
wait_listed "$WIN_main"
close_shell main
expect_setting MRUCommands Cmd0 "$tools/tool.exe"
echo PASS
