# With the accessibility bus on, a screen reader (here python3-pyatspi) finds the shell as an
# application, reads its window, command box with its recent list and picture buttons, hears the
# list open and close and typing as text changes,
# reads the setup dialog's controls with their labels and states, hears the focus move, reads
# a failed launch's message box, and the About box with the window system it runs on.
source "$(dirname "$0")/atspi_lib.sh"
atspi_begin "$1"
start_session_bus
start_accessibility_bus true
# No nebbo on this PATH: every launch fails.
PATH=/usr/bin:/bin
printf '[MRUCommands]\nCmd0=game.exe\nCmd1=second one\n' >"$SETTINGS_FILE"
start_shell main

expect_in_tree "^\[application\] 'riveroduzu'" \
  "^  \[frame\] 'Nebbo Shell' states=.*active" \
  "^    \[combo box\] " \
  "^      \[text\] '' states=.*(editable.*focused|focused.*editable).* text=''" \
  "^    \[push button\] 'Browse'" \
  "^    \[push button\] 'Launch'" \
  "^        \[list item\] 'game.exe'" \
  "^        \[list item\] 'second one'"
loaded_libraries "$PID_main" | grep -q libriveroduzu-atk.so || fail "the ATK module is not loaded"

start_listener
focus "$WIN_main"
# The recent list opens and closes as the reader is told, its items read as they are reached.
xdotool key alt+Down
expect_event "^object:state-changed:expanded \[combo box\] '' 1 "
expect_in_tree "^    \[combo box\] '' states=.*expanded"
xdotool key Down
expect_event "^object:state-changed:focused \[list item\] 'game.exe' 1 "
xdotool key Escape
expect_event "^object:state-changed:expanded \[combo box\] '' 0 "
# Typing over the selected text: the selection goes, the letters come.
xdotool key End shift+Home
type_text "go"
expect_event "^object:text-changed:delete(:system)? \[text\] '' 0 'game.exe'$"
expect_event "^object:text-changed:insert(:system)? \[text\] '' 0 'g'$"
expect_event "^object:text-changed:insert(:system)? \[text\] '' 1 'o'$"
expect_event "^object:text-caret-moved \[text\] '' 2 "
expect_in_tree "^      \[text\] .* text='go'"
xdotool key BackSpace
expect_event "^object:text-changed:delete(:system)? \[text\] '' 1 'o'$"

# A failed launch: the message box is an alert that says why.
xdotool key Return
wait_window RiverOduzu >/dev/null
expect_event "^window:create \[alert\] 'RiverOduzu'"
expect_in_tree "^  \[alert\] 'RiverOduzu' states=.*modal.* description='Could not launch Nebbo'" \
  "^    \[label\] 'Could not launch Nebbo'" \
  "^    \[push button\] 'OK' states=.*focused"
xdotool key Return
wait_gone RiverOduzu
expect_event "^object:state-changed:focused \[text\] '' 1 "

# The setup dialog, from the system menu: its items are read as the highlight moves.
open_system_menu "$WIN_main"
expect_event "^object:state-changed:focused \[menu item\] '.+' 1 "
xdotool key End Up Up
expect_event "^object:state-changed:focused \[menu item\] 'Setup Nebbo\.\.\.' 1 "
xdotool key Return
wait_window "Setup Nebbo" >/dev/null
expect_event "^window:create \[dialog\] 'Setup Nebbo'"
expect_event "^object:state-changed:focused \[push button\] 'OK' 1 "
expect_in_tree "^  \[dialog\] 'Setup Nebbo' states=.*active" \
  "^    \[push button\] 'OK' states=.*focused.*is-default" \
  "^    \[push button\] 'Cancel' states=enabled" \
  "^    \[panel\] 'Right button' states=showing$" \
  "^    \[radio button\] 'Maximize window' states=showing$" \
  "^    \[radio button\] 'Default window size' states=showing$" \
  "^    \[check box\] 'Three button mouse' states=checked,enabled" \
  "^    \[panel\] 'Startup size' states=enabled" \
  "^    \[text\] 'X:' states=.*editable.* text='300' labelled-by='X:'" \
  "^    \[text\] 'Y:' states=.*editable.* text='200' labelled-by='Y:'" \
  "^    \[label\] 'X:'" \
  "^    \[check box\] 'Use CTL3D.DLL' states=checked,enabled" \
  "^    \[check box\] 'Quick Launch on Browse' states=checked,enabled"

# Tab moves the focus, and each move is told; Space on the box clears it and wakes the radio
# buttons.
xdotool key Tab
expect_event "^object:state-changed:focused \[push button\] 'Cancel' 1 "
xdotool key Tab
expect_event "^object:state-changed:focused \[check box\] 'Three button mouse' 1 "
xdotool key space
expect_event "^object:state-changed:checked \[check box\] 'Three button mouse' 0 "
expect_in_tree "^    \[radio button\] 'Maximize window' states=checked,enabled"
xdotool key Tab
expect_event "^object:state-changed:focused \[text\] 'X:' 1 "
xdotool key Escape
wait_gone "Setup Nebbo"
expect_event "^object:children-changed:remove \[application\] 'riveroduzu'"

# The About box is read by its first text, and its credits name the window system it runs on.
open_system_menu "$WIN_main"
expect_event "^object:state-changed:focused \[menu item\] '.+' 1 "
xdotool key End Up
expect_event "^object:state-changed:focused \[menu item\] 'About RiverOduzu\.\.\.' 1 "
xdotool key Return
expect_event "^window:create \[dialog\] 'RiverOduzu ver\. 1\.3'"
expect_in_tree "^    \[label\] '.*its windows are shown here on X11\.'"
xdotool key Escape
expect_event "^object:children-changed:remove \[application\] 'riveroduzu'"

close_shell main
echo PASS
