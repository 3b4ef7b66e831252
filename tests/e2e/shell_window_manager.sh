# Under a window manager (openbox) the shell is dragged by its caption to where the pointer takes
# it, still launches, and Alt+F4 (which the window manager takes) closes it and writes the list.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

start_shell main
focus "$WIN_main"
read -r x y _ < <(window_geometry "$WIN_main")
drag_caption "$WIN_main" 100 80
wait_at "$WIN_main" $((x + 100)) $((y + 80))

focus "$WIN_main"
type_text 'managed run'
xdotool key Return
wait_launches 1
expect_launch 1 'managed run'
wait_listed "$WIN_main"
shot shell_window_manager >/dev/null

close_shell main
expect_setting MRUCommands Cmd0 'managed run'
echo PASS
