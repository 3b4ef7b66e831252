# Faults from outside end the shell as a close without a user does: the list written, one line on
# standard error saying why, status 0. Another program destroys its window (as a window manager
# that ends without giving its windows back does), or the X server goes away at once after the
# window shows; that is tried several times, since the moment falls at different places of the
# shell's loop.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is not installed (scripts/deps test)"

# expect_said NAME TEXT: the shell NAME said exactly one line, and it holds TEXT.
expect_said() {
  local err="$E2E_WORK/$1.err"
  [[ $(wc -l <"$err") -eq 1 ]] || fail "the shell $1 said not one line: $(cat "$err")"
  grep -qF "$2" "$err" || fail "the shell $1 did not say why: $(cat "$err")"
}

start_shell main
confirm_in main 'kept run'
/usr/bin/python3 - "$WIN_main" <<'PY'
import sys
from Xlib import display
connection = display.Display()
connection.create_resource_object("window", int(sys.argv[1])).destroy()
connection.sync()
PY
expect_exit main
expect_setting MRUCommands Cmd0 'kept run'
expect_said main 'riveroduzu: a window was destroyed by another program; closing'

for round in 1 2 3 4 5 6 7 8; do
  start_x
  start_shell "round$round" "$LOST_DISPLAY_LSAN"
  kill -KILL "$X_PID"
  wait "$X_PID" 2>/dev/null || true
  expect_exit "round$round"
  expect_said "round$round" 'went away; closing'
done
expect_setting MRUCommands Cmd0 'kept run'
echo PASS
