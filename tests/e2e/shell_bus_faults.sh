# The session bus never holds the shell (a stand-in org.a11y.Bus, fake_accessibility_bus.py, on a
# session bus of the test's own). One that says accessibility is on but never tells the
# accessibility bus's address is asked with a one-second limit, and the ATK module (which would
# ask without one) is not loaded: the shell takes keys and launches, says why in one line, and
# SIGTERM ends it at once. A status signal sent by a program that does not own org.a11y.Bus is
# not believed.
source "$(dirname "$0")/atspi_lib.sh"
atspi_begin "$1"
FAKE="$(dirname "$0")/fake_accessibility_bus.py"
start_session_bus

# serve NAME IS_ENABLED ADDRESS: the stand-in org.a11y.Bus, its output in NAME.out.
serve() {
  /usr/bin/python3 "$FAKE" serve "$2" "$3" >"$E2E_WORK/$1.out" 2>"$E2E_WORK/$1.err" &
  track $!
  eval "PID_$1=$!"
  wait_line "$1" '^ready$'
}
expect_no_module() {
  ! loaded_libraries "$1" | grep -q libriveroduzu-atk || fail "the ATK module was loaded"
}

serve silent true silent
start_shell main
focus "$WIN_main"
type_text 'typed at once'
xdotool key Return
wait_launches 1
expect_launch 1 'typed at once'
wait_line silent '^asked GetAddress$'
said_why() { grep -qx 'riveroduzu: no screen-reader support: the accessibility bus does not answer' \
  "$E2E_WORK/main.err"; }
wait_until 10 said_why || fail "the shell did not say why: $(cat "$E2E_WORK/main.err")"
expect_no_module "$PID_main"
kill -TERM "$PID_main"
expect_exit main
kill -TERM "$PID_silent"
wait_exit "$PID_silent"

# A signal from a connection that owns nothing; then the owner gives up its name and takes it
# again, which the shell hears after the signal and answers by asking the status again.
serve honest false silent
start_shell spoofed
wait_line honest '^asked Get IsEnabled$'
/usr/bin/python3 "$FAKE" spoof "$PID_spoofed" >"$E2E_WORK/spoof.out" 2>&1 || fail "$(cat "$E2E_WORK/spoof.out")"
kill -USR1 "$PID_honest"
wait_until 10 has_count honest '^asked Get IsEnabled$' 2 || fail "the shell never asked again"
has_line honest '^asked GetAddress$' && fail "the shell believed the other program's signal"
expect_no_module "$PID_spoofed"
close_shell spoofed
echo PASS
