# A launcher's startup notification is completed once the shell's window is shown: the "remove"
# message with the ID from DESKTOP_STARTUP_ID reaches the root window, exactly once.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

python3 "$(dirname "$0")/startup_messages.py" >"$E2E_WORK/messages.out" 2>"$E2E_WORK/messages.err" &
track $!
wait_until 10 grep -q '^ready$' "$E2E_WORK/messages.out" || fail "the message listener did not start"

id='launcher-42 "quoted" \back_TIME123'
export DESKTOP_STARTUP_ID=$id
start_shell main
unset DESKTOP_STARTUP_ID
expected='remove: ID="launcher-42 \"quoted\" \\back_TIME123"'
wait_until 10 grep -qxF "$expected" "$E2E_WORK/messages.out" ||
  fail "no remove message for the ID: $(cat "$E2E_WORK/messages.out")"
focus "$WIN_main"
type_text 'noted'
xdotool key Return
wait_launches 1
[[ $(grep -c '^remove: ' "$E2E_WORK/messages.out") -eq 1 ]] ||
  fail "not one remove message: $(cat "$E2E_WORK/messages.out")"
close_shell main
echo PASS
