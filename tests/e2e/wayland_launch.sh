# On Wayland, typed commands start nebbo with exactly their text; Alt+Down opens the recent list
# as a popup below the command box, an item chosen from it starts again, and Alt+F4 closes the
# shell with the list written to the settings file. A press on the desktop closes the list.
source "$(dirname "$0")/wayland_lib.sh"
wayland_begin "$1"

start_wayland_shell main
command='game.exe a;b $(x) "q"'
type_text "$command"
xdotool key Return
wait_launches 1
expect_launch 1 "$command"
xdotool key End shift+Home
type_text 'second run'
xdotool key Return
wait_launches 2
expect_launch 2 'second run'

# The list opens below the box (which ends some 40 pixels below the caption's top), its
# selected item in the caption's blue, while the caption stays active.
read -r x y w < <(caption_at) || fail "no active caption"
list_open() {
  screen_shows_colour wayland_launch_list $((x - 10)) $((y + 44)) 180 60 "$ACTIVE_CAPTION" &&
    [[ "$(pixel "$SHOT_DIR/wayland_launch_list.png" $((x + 3)) $((y + 3)))" == "$ACTIVE_CAPTION" ]]
}
wait_listed() { xdotool key alt+Down; wait_until 3 list_open || { xdotool key Escape; false; }; }
wait_until 20 wait_listed || fail "Alt+Down opened no list with the confirmed commands"
# The most recent command is first; Down picks the one before it, Enter closes the list with it
# in the box and Enter again starts it.
xdotool key Down Return
wait_until 10 not list_open || fail "the list stayed open"
xdotool key Return
wait_launches 3
expect_launch 3 "$command"

# A press on the desktop dismisses the open list (the compositor ends the popup's grab) as a
# press outside it does anywhere; the keyboard still works afterwards.
xdotool key alt+Down
wait_until 10 list_open || fail "Alt+Down opened no list"
click_at 10 $((y < 300 ? 440 : 60))
wait_until 10 not list_open || fail "a press on the desktop left the list open"
xdotool key End shift+Home
type_text 'after the desktop'
xdotool key Return
wait_launches 4
expect_launch 4 'after the desktop'

xdotool key alt+F4
expect_exit main
expect_setting MRUCommands Cmd0 'after the desktop'
expect_setting MRUCommands Cmd1 "$command"
expect_setting MRUCommands Cmd2 'second run'
echo PASS
