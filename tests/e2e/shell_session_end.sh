# The shell starts nothing and writes nothing but its settings file: with no session bus set, no
# D-Bus daemon is started and no ~/.dbus appears. When the X server goes away under it, the shell
# ends as on a session end, with status 0: the commands confirmed so far are in nebbo.ini, and it
# says why in one line.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"
unset DBUS_SESSION_BUS_ADDRESS
export HOME="$E2E_WORK/home"
mkdir -p "$HOME"

# dbus_processes: D-Bus daemons or launchers started for this test's X display.
dbus_processes() {
  local comm name
  for comm in /proc/[0-9]*/comm; do
    name=$(cat "$comm" 2>/dev/null) || continue
    [[ "$name" == dbus-daemon || "$name" == dbus-launch ]] || continue
    tr '\0' '\n' 2>/dev/null <"${comm%/comm}/environ" | grep -qx "DISPLAY=$DISPLAY" &&
      echo "${comm%/comm}"
  done
}

start_shell main "$LOST_DISPLAY_LSAN"
confirm_in main 'kept run'
[[ -z "$(dbus_processes)" ]] || fail "a D-Bus process was started: $(dbus_processes)"
[[ ! -e "$HOME/.dbus" ]] || fail "~/.dbus was written"
[[ "$(ls -A "$HOME")" == "" ]] || fail "the home folder got: $(ls -A "$HOME")"

kill -KILL "$X_PID"
wait "$X_PID" 2>/dev/null || true
expect_exit main
expect_setting MRUCommands Cmd0 'kept run'
[[ $(wc -l <"$E2E_WORK/main.err") -eq 1 ]] || fail "not one line: $(cat "$E2E_WORK/main.err")"
grep -q "riveroduzu: the X display \"$DISPLAY\" went away" "$E2E_WORK/main.err" ||
  fail "no reason given: $(cat "$E2E_WORK/main.err")"
echo PASS
