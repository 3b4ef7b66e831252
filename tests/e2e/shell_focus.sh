# Without a window manager a click gives a window the keyboard, and only the window that has the
# keyboard shows the active caption: with two copies side by side, clicking one makes it active
# and the other inactive, typing reaches only the one clicked, and a press on the bare desktop
# closes an open system menu as the classic menus did.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1" --bare

caption_colour() {
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  pixel "$2" $((x + 25)) $((y + 9))
}
# click_caption WINDOW: a click in the caption, clear of the system-menu box and the title.
click_caption() {
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  xdotool mousemove $((x + 25)) $((y + 9)) click 1
}
is_active_caption() { [[ "$(caption_colour "$1" "$(shot "$2")")" == "#000080" ]]; }
is_inactive_caption() { [[ "$(caption_colour "$1" "$(shot "$2")")" != "#000080" ]]; }

start_two_copies

for pair in "left right" "right left" "left right"; do
  read -r clicked other <<<"$pair"
  win="WIN_$clicked" other_win="WIN_$other"
  click_caption "${!win}"
  wait_until 10 has_focus "${!win}" || fail "a click did not give the $clicked copy the keyboard"
  wait_until 10 is_active_caption "${!win}" "shell_focus_$clicked" ||
    fail "the $clicked copy has the keyboard but no active caption"
  is_inactive_caption "${!other_win}" "shell_focus_$clicked" ||
    fail "the $other copy still shows the active caption"
done

# The keyboard is the left copy's alone: what is typed there is what it starts.
type_text typed-left
xdotool key Return
wait_launches 1
expect_launch 1 typed-left

# Alt+Space opens the system menu; a press on the bare desktop closes it without a window manager.
read -r x y w h < <(window_geometry "$WIN_left")
xdotool key alt+space
wait_until 10 screen_shows_colour shell_focus_menu "$x" $((y + 20)) 200 150 '#000080' ||
  fail "Alt+Space opened no menu"
xdotool mousemove 630 470 click 1
wait_until 10 not screen_shows_colour shell_focus_menu_closed "$x" $((y + 20)) 200 150 '#000080' ||
  fail "a press on the desktop left the system menu open"
# The menu let go of the pointer: the shell takes clicks and keys again.
click_caption "$WIN_left"
xdotool key End shift+Home
type_text again
xdotool key Return
wait_launches 2
expect_launch 2 again
close_shell left
close_shell right
echo PASS
