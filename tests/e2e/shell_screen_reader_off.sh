# Without a screen reader the shell loads none of the screen-reader libraries: not without a
# session bus, not when the accessibility bus is off, and not when no accessibility bus runs, which
# it does not start either. Turned on while it runs, the shell loads them then. GLib, ATK, atk-bridge and the shell's ATK module stay out of the
# process's maps; so does libdbus.
source "$(dirname "$0")/atspi_lib.sh"
atspi_begin "$1"

SCREEN_READER_LIBRARIES='lib(glib|gobject|gio)-2\.0|libatk-1\.0|libatk-bridge|libatspi|libriveroduzu-atk'

# expect_no_screen_reader_code NAME: the running shell NAME has mapped none of those libraries.
expect_no_screen_reader_code() {
  local pid="PID_$1" libraries
  libraries=$(loaded_libraries "${!pid}")
  if grep -Eq "$SCREEN_READER_LIBRARIES" <<<"$libraries"; then
    fail "the shell $1 loaded: $(grep -E "$SCREEN_READER_LIBRARIES" <<<"$libraries" | tr '\n' ' ')"
  fi
  if grep -q 'libdbus-1' <<<"$libraries"; then
    fail "the shell $1 loaded libdbus-1"
  fi
}

# settled NAME: the shell has turned its loop since its window came up. It asks the bus in its
# first idle turn after the first present, before it reads any input; a key typed and given half
# a second to be handled puts that turn well behind us.
settled() {
  local win="WIN_$1"
  focus "${!win}"
  type_text x
  sleep 0.5
}

# No session bus at all.
start_shell no_bus
settled no_bus
expect_no_screen_reader_code no_bus
close_shell no_bus

# A session bus on which no accessibility bus runs: asking must not start one.
start_session_bus
start_shell no_accessibility_bus
settled no_accessibility_bus
expect_no_screen_reader_code no_accessibility_bus
bus_has_name org.a11y.Bus && fail "the shell started the accessibility bus"
close_shell no_accessibility_bus

# The accessibility bus runs, switched off; switched on while the shell runs, the shell hears it
# and loads the module.
start_accessibility_bus false
start_shell switched_off
settled switched_off
expect_no_screen_reader_code switched_off
"$ATSPI_PROBE" enable true
expect_in_tree "^  \[frame\] 'Nebbo Shell'"
loaded_libraries "$PID_switched_off" | grep -q libriveroduzu-atk.so ||
  fail "the ATK module is not loaded after the switch was turned on"
close_shell switched_off
echo PASS
