# The hand-off to what the shell launches, decided by window managers that prevent focus stealing
# (mutter in its X11 mode; xfwm4 with prevent_focus_stealing on) from the launch's startup ID:
#  - launched with no input after it, NEBBO's window gets the keyboard (_NET_ACTIVE_WINDOW);
#  - launched, then a key pressed in another program's window before NEBBO's window is created:
#    the keyboard stays there;
#  - the same with NEBBO started without the ID: its window takes the keyboard all the same, which
#    shows that the ID is what makes the difference.
# NEBBO is `desktop-client launchee`, which honours DESKTOP_STARTUP_ID as toolkits do and creates
# its window when the test opens its gate; the other program is `desktop-client typist`, which
# sets _NET_WM_USER_TIME on each key as toolkits do.
source "$(dirname "$0")/shell_lib.sh"

# A nebbo that is the launchee titled "NEBBO <argument>", its gate the file gate-<argument>; with
# an argument that ends with "noid", started without the startup ID.
make_launchee_nebbo() {
  cat >"$E2E_WORK/recording-bin/nebbo" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$#" "\${1-}" >>'$RECORD_FILE'
case \$1 in *noid) unset DESKTOP_STARTUP_ID ;; esac
exec '$client' launchee "NEBBO \$1" '$E2E_WORK/gate-'"\$1" >'$E2E_WORK/launchee-'"\$1.out"
SCRIPT
}

# The active window: the property's first item (xfwm4 writes two).
active_window() { xprop -root _NET_ACTIVE_WINDOW | grep -Eo '0x[0-9a-f]+' | head -n 1; }
# is_active WINDOW: the window manager says the window has the keyboard.
is_active() { (($(active_window) == $1)); }
started() { grep -q '^started ' "$E2E_WORK/launchee-$1.out" 2>/dev/null; }
# typist_keys N: the typist has seen N keys.
typist_keys() { (($(grep -c '^key ' "$E2E_WORK/typist.out") >= $1)); }

# launch NAME: types NAME into the shell and presses Enter; waits until the launchee waits at its
# gate.
launch() {
  focus "$WIN_main"
  xdotool key ctrl+a
  type_text "$1"
  xdotool key Return
  wait_until 10 started "$1" || fail "nebbo $1 did not start"
}

# open_gate NAME: the launchee creates its window; prints the window once it is mapped.
open_gate() {
  touch "$E2E_WORK/gate-$1"
  wait_window "NEBBO $1"
}

# settled WINDOW: the window manager has handled everything about WINDOW's map: a request it always
# grants (keep above), sent after the map, shows.
settle_manager() {
  "$client" state "$1" add ABOVE
  wait_until 10 has_state "$1" ABOVE || fail "the window manager did not answer"
}

# run_cases WM: the three cases under the window manager WM, which runs.
run_cases() {
  local wm=$1 window typist
  make_launchee_nebbo
  start_shell "$wm"
  local win="WIN_$wm"
  WIN_main=${!win}
  "$client" typist Typist >"$E2E_WORK/typist.out" 2>&1 &
  track $!
  typist=$(wait_window Typist)

  # With no input after the launch.
  launch "$wm-quiet"
  grep -q '^started id=riveroduzu-.*_TIME' "$E2E_WORK/launchee-$wm-quiet.out" ||
    fail "the launchee got no startup ID: $(cat "$E2E_WORK/launchee-$wm-quiet.out")"
  window=$(open_gate "$wm-quiet")
  wait_until 10 is_active "$window" || fail "$wm: NEBBO's window did not get the keyboard"

  # A key in another program's window after the launch, before NEBBO's window is created.
  launch "$wm-busy"
  focus "$typist"
  xdotool key x
  wait_until 10 typist_keys 1 || fail "the typist did not see its key"
  window=$(open_gate "$wm-busy")
  settle_manager "$window"
  is_active "$typist" || fail "$wm: NEBBO's window took the keyboard from the window typed in"

  # The same without the startup ID.
  launch "$wm-noid"
  focus "$typist"
  xdotool key y
  wait_until 10 typist_keys 2 || fail "the typist did not see its second key"
  window=$(open_gate "$wm-noid")
  wait_until 10 is_active "$window" ||
    fail "$wm: without the startup ID NEBBO's window did not take the keyboard"
  close_shell "$wm"
}

shell_begin "$1" --wm mutter
client="$BIN_DIR/desktop-client"
run_cases mutter
start_x --wm xfwm4
run_cases xfwm4
echo PASS
