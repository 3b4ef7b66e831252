# SIGTERM, SIGINT and SIGHUP reach a waiting program of the X11 back end as a quit event, so it can end in order.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
start_x

for signal in TERM INT HUP; do
  start_probe "sig$signal" --title "Signal $signal"
  find_window "Signal $signal" >/dev/null
  pid_var="PID_sig$signal"
  kill "-$signal" "${!pid_var}"
  wait_exit "${!pid_var}"
  ((EXIT_STATUS == 0)) || fail "SIG$signal: status $EXIT_STATUS instead of an orderly end"
  has_line "sig$signal" '^quit ' || fail "SIG$signal did not arrive as a quit event"
done
echo PASS
