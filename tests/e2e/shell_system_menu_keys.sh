# The system menu works from the keyboard alone: Alt+Space opens it below the caption, showing the
# platform's items, a separator and the shell's four; Down arrows reach "Setup Nebbo..." and Enter
# opens the setup dialog; Escape there goes back to the shell. On a bare server: window managers
# keep Alt+Space for their own menu (Shift+F10 and the Menu key under one: shell_keyboard_path.sh).
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1" --bare

start_shell main
focus "$WIN_main"
read -r x y w h < <(window_geometry "$WIN_main")
xdotool key alt+space
# The menu's highlight bar is the only navy below the caption.
wait_until 10 screen_shows_colour shell_system_menu_keys "$x" $((y + 20)) 200 150 '#000080' ||
  fail "Alt+Space opened no menu"
# Move and Close, the separator, Browse..., then Setup Nebbo...
xdotool key Down Down Down Return
setup=$(wait_window "Setup Nebbo")
xdotool key Escape
wait_gone "Setup Nebbo"
[[ ! -e "$SETTINGS_FILE" ]] || fail "cancelling the setup dialog wrote the settings file"
close_shell main
echo PASS
