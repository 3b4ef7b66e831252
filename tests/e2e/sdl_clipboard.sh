# The SDL backend's clipboard is the desktop's: text copied by another program is read through it,
# and text it sets is pasted by another program, UTF-8 intact. Commands reach the probe through a
# watched file descriptor, one wake per command line, however long the line waits to be read.
# wake() works from any thread, and waits with a timeout return when nothing happens.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps test)"
start_x

start_probe probe --title "Clipboard probe" --commands
find_window "Clipboard probe" >/dev/null
wait_line probe '^focus_gained '

outside='Grüße ✓ a;b $(x) "q"'
printf '%s' "$outside" | xclip -quiet -selection clipboard -i 2>/dev/null &
track $!
clipboard_holds() { [[ "$(xclip -selection clipboard -o 2>/dev/null)" == "$1" ]]; }
wait_until 10 clipboard_holds "$outside" || fail "xclip did not take the clipboard"
send probe "clip-get"
wait_line probe '^clipboard '
got=$(grep '^clipboard ' "$(output_of probe)" | head -n 1)
[[ "$got" == "clipboard $outside" ]] || fail "read '$got', the clipboard held '$outside'"

inside='Ünïcödé → 終わり'
send probe "clip-set $inside"
wait_line probe '^clipboard_set$'
pasted=$(timeout 10 xclip -selection clipboard -o)
[[ "$pasted" == "$inside" ]] || fail "another program pasted '$pasted', the probe set '$inside'"

# Each command line gives one wake: the watcher waits for the loop before it looks again.
send probe "beep"
wait_line probe '^beeped$'
send probe "title Renamed probe"
wait_line probe '^titled$'
find_window "Renamed probe" >/dev/null
settle probe
wakes=$(count_lines probe '^wake ')
((wakes == 4)) || fail "4 command lines gave $wakes wakes"

# wake() from another thread ends the wait in progress; wait(0) and a timed wait come back empty
# when nothing happens.
send probe "thread-wake"
wait_line probe '^thread_wake_sent$'
wait_until 10 has_count probe '^wake ' 6 || fail "wake() from another thread did not wake the loop"
send probe "poll"
wait_line probe '^poll_empty$'
send probe "timed-wait"
wait_line probe '^timed_wait '
has_line probe '^timed_wait none$' || fail "an idle timed wait returned $(grep '^timed_wait' "$(output_of probe)")"
echo PASS
