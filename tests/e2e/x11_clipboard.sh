# The X11 back end's clipboard is the desktop's: text copied by another program is read through it,
# and text it sets is pasted by another program, UTF-8 intact. Commands reach the probe through a
# watched file descriptor, one wake per command line, however long the line waits to be read.
# wake() works from any thread, and waits with a timeout return when nothing happens.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps test)"
start_x

start_probe probe --title "Clipboard probe" --commands
find_window "Clipboard probe" >/dev/null
wait_line probe '^focus_gained ' 30

outside='Grüße ✓ a;b $(x) "q"'
clipboard_holds() { [[ "$(xclip -selection clipboard -o 2>/dev/null)" == "$1" ]]; }
offer_outside() {
  printf '%s' "$outside" | xclip -quiet -selection clipboard -i 2>/dev/null &
  track $!
  wait_until 30 clipboard_holds "$outside" || fail "xclip did not take the clipboard"
}
# A read gives up after two seconds without an answer and reads as "": on a loaded machine xclip
# can be that slow. Such an empty answer is asked again, with the text offered
# anew; any other wrong text fails at once.
offer_outside
reads=0
for attempt in 1 2 3 4 5; do
  reads=$attempt
  send probe "clip-get"
  wait_until 30 has_count probe '^clipboard ' "$attempt" || fail "the probe never answered clip-get"
  got=$(grep '^clipboard ' "$(output_of probe)" | tail -n 1)
  [[ "$got" == "clipboard $outside" ]] && break
  [[ "$got" == "clipboard " && $attempt -lt 5 ]] ||
    fail "read '$got', the clipboard held '$outside'"
  note "the clipboard read timed out; asking again"
  offer_outside
done

inside='Ünïcödé → 終わり'
send probe "clip-set $inside"
wait_line probe '^clipboard_set$' 30
pasted=$(timeout 30 xclip -selection clipboard -o)
[[ "$pasted" == "$inside" ]] || fail "another program pasted '$pasted', the probe set '$inside'"

# Each command line gives one wake: the watcher waits for the loop before it looks again.
send probe "beep"
wait_line probe '^beeped$' 30
send probe "title Renamed probe"
wait_line probe '^titled$' 30
find_window "Renamed probe" >/dev/null
settle probe
wakes=$(count_lines probe '^wake ')
((wakes == reads + 3)) || fail "$((reads + 3)) command lines gave $wakes wakes"

# wake() from another thread ends the wait in progress; wait(0) and a timed wait come back empty
# when nothing happens.
send probe "thread-wake"
wait_line probe '^thread_wake_sent$' 30
wait_until 30 has_count probe '^wake ' $((reads + 5)) || fail "wake() from another thread did not wake the loop"
send probe "poll"
wait_line probe '^poll_empty$' 30
send probe "timed-wait"
wait_line probe '^timed_wait ' 30
has_line probe '^timed_wait none$' || fail "an idle timed wait returned $(grep '^timed_wait' "$(output_of probe)")"
echo PASS
