# Without a window manager the shell draws and drags its own caption: while the button is held,
# the window follows every step of the pointer, and the drop-down list then opens below the
# command box at the window's new place.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1" --bare

start_shell main
focus "$WIN_main"
read -r x y w h < <(window_geometry "$WIN_main")
# A real motion after the warp, as a hand would make it.
xdotool mousemove $((x + w / 2 - 1)) $((y + 8))
xdotool mousemove_relative 1 0
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove_relative -- 50 40
  wait_at "$WIN_main" $((x + 50 * step)) $((y + 40 * step))
done
xdotool mouseup 1

xdotool key alt+Down
# The list's white below the box, and nothing of it left at the old place.
wait_until 10 screen_shows_colour shell_caption_drag $((x + 210)) $((y + 230)) 20 20 '#FFFFFF' ||
  fail "the drop-down list did not open below the moved box"
region_has_colour "$SHOT_DIR/shell_caption_drag.png" "$x" $((y + 70)) 100 40 '#FFFFFF' &&
  fail "the drop-down list opened at the window's old place"
xdotool key Escape
close_shell main
echo PASS
