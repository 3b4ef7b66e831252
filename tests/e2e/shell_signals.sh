# SIGTERM ends the shell as a close does: the recent list, with the command confirmed just
# before, is written to the settings file.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

start_shell main
focus "$WIN_main"
type_text 'signalled run'
xdotool key Return
wait_launches 1
expect_launch 1 'signalled run'
wait_listed "$WIN_main"

kill -TERM "$PID_main"
expect_exit main
expect_setting MRUCommands Cmd0 'signalled run'
echo PASS
