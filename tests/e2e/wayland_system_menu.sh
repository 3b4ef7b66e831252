# On Wayland a click on the system-menu box opens the menu as a popup under the box, a click on
# "Setup Nebbo..." opens the setup dialog, and its OK writes what was typed into the settings file.
# Alt+Space opens the menu too.
source "$(dirname "$0")/wayland_lib.sh"
wayland_begin "$1"

start_wayland_shell main
read -r x y w < <(caption_at) || fail "no active caption"
# The box is the caption's first 18 pixels, left of the blue.
click_at $((x - 10)) $((y + 8))
# The menu: white below the box, "Move" highlighted at its top.
wait_until 10 screen_shows_colour wayland_system_menu $((x - 18)) $((y + 20)) 150 15 \
  "$ACTIVE_CAPTION" || fail "the click on the box opened no menu"
region_has_colour "$SHOT_DIR/wayland_system_menu.png" $((x - 18)) $((y + 100)) 150 10 '#FFFFFF' ||
  fail "the menu is not below the box"
# "Setup Nebbo..." is the fifth item, after Move, Close and a separator.
click_at $((x + 20)) $((y + 94))
dialog_shown() {
  local at
  at=$(caption_at) && [[ "$at" != "$x $y $w" ]]
}
wait_until 10 dialog_shown || fail "no setup dialog took the keyboard"
shot wayland_setup_dialog >/dev/null
# OK has the focus; Tab goes to Cancel, "Three button mouse", then the X field, selecting its text.
xdotool key Tab Tab Tab
type_text 400
xdotool key Tab
type_text 300
xdotool key Return
# OK writes its six settings one after another, "Maximize" last.
wait_until 10 settings_value RightButton Maximize || fail "OK wrote nothing: $(settings_dump)"
expect_setting Dimensions StartupSizeX 400
expect_setting Dimensions StartupSizeY 300
expect_setting MouseType ThreeButtonMouse 1
# The main window has the keyboard again.
main_active() { [[ "$(caption_at)" == "$x $y $w" ]]; }
wait_until 10 main_active || fail "the main window did not get the keyboard back"
# Alt+Space opens the same menu from the keyboard; Escape closes it.
menu_open() {
  screen_shows_colour wayland_system_menu_keys $((x - 18)) $((y + 20)) 150 15 "$ACTIVE_CAPTION"
}
xdotool key alt+space
wait_until 10 menu_open || fail "Alt+Space opened no menu"
xdotool key Escape
wait_until 10 not menu_open || fail "Escape left the menu open"
xdotool key alt+F4
expect_exit main
echo PASS
