# The keyboard path under a window manager that keeps Alt+Space for its own menu (openbox):
# Shift+F10 and the Menu key open the shell's system menu, whose Setup Nebbo... opens the setup
# dialog; in the open-file dialog Alt+N takes the focus back to the file name with its text
# selected; and coming back to the shell after a launch selects the box's text, so that what is
# typed then replaces it.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

start_shell main
read -r x y w h < <(window_geometry "$WIN_main")
for keys in shift+F10 Menu; do
  focus "$WIN_main"
  xdotool key "$keys"
  # The menu's highlight bar is the only navy below the caption.
  wait_until 10 screen_shows_colour "shell_keyboard_path_$keys" "$x" $((y + 20)) 200 150 \
    '#000080' || fail "$keys opened no menu"
  # Move and Close, the separator, Browse..., then Setup Nebbo...
  xdotool key Down Down Down Return
  wait_window "Setup Nebbo" >/dev/null
  xdotool key Escape
  wait_gone "Setup Nebbo"
done

# The open-file dialog: from the file list, Alt+N selects the file name, which typing replaces.
mkdir "$E2E_WORK/programs"
program="$E2E_WORK/programs/game.exe"
: >"$program"
focus "$WIN_main"
xdotool mousemove $((x + w - 38)) $((y + h / 2 + 8)) click 1
browse=$(wait_window Browse)
focus "$browse"
xdotool key Tab
type_text x
xdotool key alt+n
type_text "$program"
xdotool key Return
wait_launches 1
expect_launch 1 "$program"

# Back to the shell after a launch: the box's text is selected and typing replaces it.
"$BIN_DIR/desktop-client" typist Typist >"$E2E_WORK/typist.out" 2>&1 &
track $!
typist=$(wait_window Typist)
focus "$WIN_main"
xdotool key ctrl+a
type_text first
xdotool key Return
wait_launches 2
expect_launch 2 first
focus "$typist"
focus "$WIN_main"
type_text second
xdotool key Return
wait_launches 3
expect_launch 3 second
close_shell main
echo PASS
