# Startup notification, both ways, under openbox: the launcher's ID that the shell was started
# with is completed once its window shows (one "remove" message); each launch of nebbo is
# announced by a "new" message whose ID holds the time of the launching key and reaches nebbo,
# alone, as DESKTOP_STARTUP_ID; and the sample nebbo completes that ID itself when its window
# shows, as the shell does when nebbo's report comes.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

python3 "$(dirname "$0")/startup_messages.py" >"$E2E_WORK/messages.out" 2>"$E2E_WORK/messages.err" &
track $!
wait_until 10 grep -q '^ready$' "$E2E_WORK/messages.out" || fail "the message listener did not start"
messages_like() { grep -cxF "$1" "$E2E_WORK/messages.out" || true; }
# seen_times TEXT N: the message TEXT was seen at least N times.
seen_times() { (($(messages_like "$1") >= $2)); }

id='launcher-42 "quoted" \back_TIME123'
export DESKTOP_STARTUP_ID=$id
start_shell main
unset DESKTOP_STARTUP_ID
own_remove='remove: ID="launcher-42 \"quoted\" \\back_TIME123"'
wait_until 10 grep -qxF "$own_remove" "$E2E_WORK/messages.out" ||
  fail "no remove message for the shell's own ID: $(cat "$E2E_WORK/messages.out")"
[[ "$(xprop -id "$WIN_main" _NET_STARTUP_ID)" == "_NET_STARTUP_ID(UTF8_STRING) = \"$(
  printf '%s' "$id" | sed 's/[\\"]/\\&/g')\"" ]] ||
  fail "the shell's window does not name its launch: $(xprop -id "$WIN_main" _NET_STARTUP_ID)"

focus "$WIN_main"
type_text 'noted'
xdotool key Return
wait_launches 1
[[ $(messages_like "$own_remove") -eq 1 ]] ||
  fail "not one remove message for the shell's own ID: $(cat "$E2E_WORK/messages.out")"

# The launch: announced with the key's time, which the window manager also has from the window.
launch_id=$(sed -n 1p "$RECORD_FILE.ids")
[[ $launch_id == riveroduzu-"$PID_main"-1-*_TIME* ]] || fail "nebbo got the startup ID '$launch_id'"
key_time=$(xprop -id "$WIN_main" _NET_WM_USER_TIME | awk '{print $NF}')
[[ $launch_id == *_TIME"$key_time" ]] ||
  fail "the ID '$launch_id' does not hold the time of the Enter key, $key_time"
expected="new: ID=\"$launch_id\" NAME=\"nebbo\" BIN=\"nebbo\" SCREEN=0 DESKTOP=0 TIMESTAMP=$key_time"
wait_until 10 grep -qxF "$expected" "$E2E_WORK/messages.out" ||
  fail "no message '$expected': $(cat "$E2E_WORK/messages.out")"
[[ $(grep -n '' "$E2E_WORK/messages.out" | grep -F "ID=\"$launch_id\"" | head -n 1) == *"new: "* ]] ||
  fail "the launch was not announced before anything else was said of it"

# The sample nebbo, on the PATH of a second shell: its own remove and the shell's, once its
# report has come.
mkdir "$E2E_WORK/sample-bin"
ln -s "$BIN_DIR/nebbo" "$E2E_WORK/sample-bin/nebbo"
PATH="$E2E_WORK/sample-bin:$PATH" start_shell sample
focus "$WIN_sample"
type_text 'sample'
xdotool key Return
sample_window=$(wait_window 'NEBBO: sample')
sample_pid=$(xprop -id "$sample_window" _NET_WM_PID | awk '{print $NF}')
track "$sample_pid"
sample_id=$(xprop -id "$sample_window" _NET_STARTUP_ID | sed -E 's/^[^"]*"(.*)"$/\1/')
[[ $sample_id == riveroduzu-"$PID_sample"-1-*_TIME* ]] ||
  fail "the sample nebbo's window names the launch '$sample_id'"
wait_until 10 seen_times "remove: ID=\"$sample_id\"" 2 ||
  fail "the launch of the sample nebbo was not completed by both: $(cat "$E2E_WORK/messages.out")"
close_shell sample
close_shell main
echo PASS
