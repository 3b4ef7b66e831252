# SIGTERM ends the shell even when its list cannot be saved: nobody is there to answer a message
# box, so the failure is one line on standard error and the exit status is 1.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

mkdir "$SETTINGS_FILE"  # a directory in the settings file's place: no write can succeed
start_shell main
focus "$WIN_main"
type_text 'lost command'
xdotool key Return
wait_launches 1

kill -TERM "$PID_main"
wait_exit "$PID_main" 10
((EXIT_STATUS == 1)) || fail "the shell ended with status $EXIT_STATUS, expected 1"
grep -qx 'riveroduzu: Could not write ini' "$E2E_WORK/main.err" ||
  fail "no line on standard error: $(cat "$E2E_WORK/main.err")"
echo PASS
