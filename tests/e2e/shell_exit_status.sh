# The exit status as scripts, systemd-run and launchers read it: 0 after the window ran and was
# closed, whichever way; 1 with the reason on standard error when the window could not be
# prepared, which then never shows and leaves the stored list alone.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

start_shell alt_f4
close_shell alt_f4

start_shell exit_command
focus "$WIN_exit_command"
type_text exit
xdotool key Return
expect_exit exit_command

start_shell terminated
kill -TERM "$PID_terminated"
expect_exit terminated
[[ ! -s "$E2E_WORK/terminated.err" ]] || fail "a normal end said: $(cat "$E2E_WORK/terminated.err")"

# No number for the report's message: the table of registered messages cannot be opened.
printf '[MRUCommands]\nCmd0=kept\n' >"$SETTINGS_FILE"
rm -f "$XDG_RUNTIME_DIR/win16/registered-messages"
mkdir -m 0700 "$XDG_RUNTIME_DIR/win16/registered-messages"
status=0
timeout 20 "$BIN_DIR/riveroduzu" >"$E2E_WORK/unprepared.out" 2>"$E2E_WORK/unprepared.err" ||
  status=$?
((status == 1)) || fail "status $status when the window could not be prepared"
grep -qx "riveroduzu: cannot register the message \"NebboMessage\" in $XDG_RUNTIME_DIR/win16/registered-messages: Is a directory" \
  "$E2E_WORK/unprepared.err" || fail "no reason said: $(cat "$E2E_WORK/unprepared.err")"
grep -qx 'riveroduzu: the main window could not be prepared' "$E2E_WORK/unprepared.err" ||
  fail "the failed start is not said: $(cat "$E2E_WORK/unprepared.err")"
expect_setting MRUCommands Cmd0 kept
[[ -z "$(visible_window "$SHELL_TITLE")" ]] || fail "a window showed"
echo PASS
