# Two copies of the shell run side by side: each starts nebbo with its own command, and each
# takes every report (a report is sent to every window, so each records the command it launched
# last, or an empty one). The copy that closes last writes the list the settings file keeps.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

start_two_copies

focus "$WIN_left"
type_text alpha
xdotool key Return
wait_launches 1
expect_launch 1 alpha
wait_listed "$WIN_left"

focus "$WIN_right"
type_text beta
xdotool key Return
wait_launches 2
expect_launch 2 beta
wait_listed "$WIN_right"
shot shell_two_copies >/dev/null

close_shell left
expect_setting MRUCommands Cmd0 alpha
# The right copy's list: beta, then the empty command it recorded for the left copy's report.
close_shell right
expect_setting MRUCommands Cmd0 beta
expect_setting MRUCommands Cmd1 ""
grep -q alpha "$SETTINGS_FILE" && fail "the first copy's list survived: $(settings_dump)"
echo PASS
