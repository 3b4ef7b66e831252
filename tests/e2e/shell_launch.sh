# A command typed into the real shell starts nebbo with exactly that one argument; once nebbo
# reports a good start the command is listed, the list survives a close, and the next start offers
# it first. "exit" closes the shell; other spellings of it are commands. Where no nebbo can be
# found, the message box says it could not launch and standard error says why.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

command='game.exe a;b $(x) "q"'
start_shell first
focus "$WIN_first"
type_text "$command"
xdotool key Return
wait_launches 1
expect_launch 1 "$command"

wait_listed "$WIN_first"
read -r x y w h < <(window_geometry "$WIN_first")
xdotool key alt+Down
wait_until 10 screen_shows_colour shell_launch_list 0 $((y + 52)) 640 100 '#000080' ||
  fail "the opened list shows no selected item"
xdotool key Escape

close_shell first
expect_setting MRUCommands Cmd0 "$command"

# The next copy offers the command first: Down in the empty box picks it, Enter starts it again.
start_shell second
focus "$WIN_second"
xdotool key Down
# The picked command stands selected in the box.
read -r x y w h < <(window_geometry "$WIN_second")
wait_until 10 screen_shows_colour shell_launch_picked "$x" $((y + 30)) $((w - 60)) 20 '#000080' ||
  fail "Down did not put the listed command into the box"
xdotool key Return
wait_launches 2
expect_launch 2 "$command"

# Replacing the box's text: "EXIT" is a command like any other, "exit" ends the shell.
xdotool key End shift+Home
type_text EXIT
xdotool key Return
wait_launches 3
expect_launch 3 EXIT
wait_listed "$WIN_second"
xdotool key End shift+Home
type_text exit
xdotool key Return
expect_exit second
(($(launches) == 3)) || fail "\"exit\" started nebbo"
expect_setting MRUCommands Cmd1 "$command"

mkdir -p "$E2E_WORK/empty-bin"
start_shell lost env PATH="$E2E_WORK/empty-bin"
focus "$WIN_lost"
xdotool key Return
wait_message_box lost >/dev/null || fail "a launch without nebbo showed no message box"
expected="riveroduzu: cannot start nebbo: no directory of PATH holds it (searched $E2E_WORK/empty-bin)"
wait_until 10 grep -qxF -- "$expected" "$E2E_WORK/lost.err" ||
  fail "standard error does not say why: $(cat "$E2E_WORK/lost.err")"
xdotool key Return
wait_gone "$MESSAGE_TITLE"
close_shell lost
echo PASS
