# "Setup Nebbo..." from the system menu, run with the keyboard, stores the startup size the user
# typed together with the other options, and the sample target opens its window at that size.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

start_shell main
focus "$WIN_main"
open_system_menu "$WIN_main"
# The shell's items end the menu: Browse..., Setup Nebbo..., About RiverOduzu..., Empty list.
xdotool key End Up Up Return
setup=$(wait_window "Setup Nebbo")
focus "$setup"
# OK has the focus; Tab goes to Cancel, "Three button mouse", then the X field, selecting its text.
xdotool key Tab Tab Tab
type_text 400
xdotool key Tab
type_text 300
shot shell_setup_dialog >/dev/null
xdotool key Return
wait_gone "Setup Nebbo"

expect_setting Dimensions StartupSizeX 400
expect_setting Dimensions StartupSizeY 300
expect_setting MouseType ThreeButtonMouse 1
expect_setting Preferences 3DControls 1
expect_setting Preferences QuickLaunch 1
# With the three-button box on, the right-button choice is disabled and unmarked; only its
# presence is checked here.
[[ "$(settings_value RightButton Maximize)" =~ ^[01]$ ]] ||
  fail "no right-button flag stored: $(settings_dump)"
close_shell main

# The sample target reads the same file and opens at the stored size.
"$BIN_DIR/nebbo" "sized run" >"$E2E_WORK/nebbo.out" 2>"$E2E_WORK/nebbo.err" &
track $!
target=$(window_of_process $! "NEBBO: sized run") || fail "the sample target showed no window"
read -r _ _ w h < <(window_geometry "$target")
[[ "$w $h" == "400 300" ]] || fail "the sample target's window is $w x $h, not 400 x 300"
shot shell_setup_target >/dev/null
echo PASS
