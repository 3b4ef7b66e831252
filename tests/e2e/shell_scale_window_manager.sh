# At scale 2 under a window manager (openbox): the manager's caption drag moves the window by the
# pointer's own distance, from wherever in a 2 x 2 block the press was, and the moved window still
# launches where its Launch button shows. The setup dialog checks sizes against the screen in
# logical pixels, half the real ones, and its message box is drawn at scale 2 over it.
source "$(dirname "$0")/shell_lib.sh"
E2E_SCREEN_SIZE=3840x2160
E2E_X_RESOURCES='Xft.dpi: 192'
shell_begin "$1"

start_shell main
focus "$WIN_main"
read -r x y w h < <(window_geometry "$WIN_main")
# A press at an odd place (inside a block, not at its corner), then steps the manager follows.
xdotool mousemove $((x + 301)) $((y + 9))
xdotool mousemove_relative 1 0
xdotool mousedown 1
for _ in 1 2 3 4 5; do
  xdotool mousemove_relative -- 41 23
done
xdotool mouseup 1
wait_at "$WIN_main" $((x + 205)) $((y + 115))
x=$((x + 205))
y=$((y + 115))
shot shell_scale_window_manager_moved >/dev/null

focus "$WIN_main"
type_text 'managed at two'
# Launch: about 16 by 37 logical pixels from the window's top right corner.
xdotool mousemove $((x + w - 2 * 16)) $((y + 2 * 37)) click 1
wait_launches 1
expect_launch 1 'managed at two'

# The screen is 1920 x 1080 logical pixels: 2000 is refused, 1900 x 1000 is stored.
focus "$WIN_main"
xdotool mousemove $((x + 2 * 7)) $((y + 2 * 8)) click 1
xdotool key End Up Up Return
setup=$(wait_window "Setup Nebbo")
focus "$setup"
xdotool key Tab Tab Tab
type_text 2000
xdotool key Tab
type_text 1000
xdotool key Return
message=$(wait_message_box main) ||
  fail "a width of 2000 on a screen 1920 logical pixels wide was taken"
read -r _ _ mw mh < <(window_geometry "$message")
((mw % 2 == 0 && mh % 2 == 0)) || fail "the message box ($mw x $mh) is not at scale 2"
read -r mx my < <(centre_of "$message")
read -r sx sy < <(centre_of "$setup")
((mx - sx <= 2 && sx - mx <= 2 && my - sy <= 2 && sy - my <= 2)) ||
  fail "the message box's middle $mx,$my is not over the setup dialog's $sx,$sy"
shot shell_scale_window_manager_message >/dev/null
xdotool key Return
wait_until 10 not visible_window_id "$message" || fail "the message box stayed open"
focus "$setup"
xdotool key ctrl+a
type_text 1900
xdotool key Return
wait_gone "Setup Nebbo"
expect_setting Dimensions StartupSizeX 1900
expect_setting Dimensions StartupSizeY 1000
close_shell main
echo PASS
