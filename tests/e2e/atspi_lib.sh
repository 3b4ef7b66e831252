# Helpers for the end-to-end tests of what a screen reader sees: a private session bus, the
# accessibility bus of at-spi2-core on it, and python3-pyatspi reading the shell's tree and events
# through atspi_probe.py. Every process started here is ended when the test exits.
#
# A test sources this file and calls `atspi_begin BIN_DIR`.

source "$(dirname "${BASH_SOURCE[0]}")/shell_lib.sh"

ATSPI_PROBE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/atspi_probe.py"
APP_NAME=riveroduzu

# atspi_begin BIN_DIR: the shell's scratch folders and X server, a private home, and the tools.
atspi_begin() {
  shell_begin "$1"
  local tool
  for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps test)"
  done
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
  export HOME="$E2E_WORK/home"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  mkdir -p "$HOME"
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
  # The accessibility bus keeps its switch in memory, not in a settings database of the home.
  export GSETTINGS_BACKEND=memory
  xprop -root -remove AT_SPI_BUS 2>/dev/null || true
}

# start_accessibility_bus true|false: at-spi2-core's accessibility bus with IsEnabled so.
start_accessibility_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_WORK/launcher.out" \
    2>"$E2E_WORK/launcher.err" &
  track $!
  wait_until 10 "$ATSPI_PROBE" enable "$1" || fail "the accessibility bus did not start"
}

# bus_has_name NAME: some program owns NAME on the session bus.
bus_has_name() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "NameHasOwner", GLib.Variant("(s)", (sys.argv[1],)), None,
                      Gio.DBusCallFlags.NONE, 5000, None)
sys.exit(0 if reply.unpack()[0] else 1)
PY
}

# read_tree FILE: the shell's accessible tree, as atspi_probe.py prints it, into FILE.
read_tree() { "$ATSPI_PROBE" tree "$APP_NAME" >"$1" 2>"$E2E_WORK/probe.err"; }

# tree_has REGEX: the tree read now has a line matching REGEX.
tree_has() { read_tree "$E2E_WORK/tree.txt" && grep -Eq -- "$1" "$E2E_WORK/tree.txt"; }

# expect_in_tree REGEX...: each REGEX matches a line of the tree, soon.
expect_in_tree() {
  local pattern
  for pattern in "$@"; do
    wait_until 10 tree_has "$pattern" ||
      fail "no node matching: $pattern$(printf '\n%s' "$(cat "$E2E_WORK/tree.txt" 2>/dev/null)")"
  done
}

# start_listener: records the shell's events in $E2E_WORK/events.out until the test ends.
start_listener() {
  "$ATSPI_PROBE" listen "$APP_NAME" >"$E2E_WORK/events.out" 2>"$E2E_WORK/events.err" &
  track $!
  wait_line events '^ready$' 15
}

# expect_event REGEX: an event matching REGEX is recorded, soon.
expect_event() { wait_line events "$1" 10; }

# loaded_libraries PID: the shared libraries the process has mapped, one file name a line.
loaded_libraries() { awk '$6 ~ /\.so/ { print $6 }' "/proc/$1/maps" | sort -u; }
