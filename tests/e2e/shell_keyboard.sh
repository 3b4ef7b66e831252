# The real shell on a desktop without a window manager, driven from the keyboard: Alt+Space opens
# the system menu and it stays open (showing it moves the X focus to the menu and back, which must
# not read as an Alt tap), the arrows and Enter choose "About RiverOduzu..." (named for the desktop
# by its first text), and Alt+Down opens the
# command box's list. Closing with Alt+F4 or SIGTERM ends the shell without a word on stderr.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
start_x --bare

export XDG_CONFIG_HOME="$E2E_WORK/config" XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

start_shell() {
  "$BIN_DIR/riveroduzu" >"$E2E_WORK/$1.out" 2>"$E2E_WORK/$1.err" &
  SHELL_PID=$!
  track "$SHELL_PID"
  SHELL_WINDOW=$(find_window "Nebbo Shell")
}

# The shell's visible windows, one "ID WIDTH HEIGHT" line each.
visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^riveroduzu$' 2>/dev/null); do
    read -r _ _ w h < <(window_geometry "$id")
    echo "$id $w $h"
  done
}
# shows_window_other_than ID MIN_WIDTH MIN_HEIGHT: a visible window of the shell, not ID, at least
# that large.
shows_window_other_than() {
  visible_windows | awk -v not="$1" -v w="$2" -v h="$3" '$1 != not && $2 >= w && $3 >= h {f=1} END {exit !f}'
}
visible_count_is() { (($(visible_windows | wc -l) == $1)); }

start_shell closed
xdotool key alt+F4
wait_exit "$SHELL_PID"
[[ ! -s "$E2E_WORK/closed.err" ]] || fail "after Alt+F4 the shell wrote: $(cat "$E2E_WORK/closed.err")"

start_shell shell
read -r sx sy sw sh < <(window_geometry "$SHELL_WINDOW")
# Below the shell's window the screen is the bare root: the menu and the list open over it.
below_x=$((sx + 60)) below_y=$((sy + sh + 30))
screen_pixel_is "$below_x" "$below_y" "#000000" || fail "the screen below the shell is not bare"

xdotool key alt+space
wait_until 10 shows_window_other_than "$SHELL_WINDOW" 100 60 || fail "Alt+Space showed no menu"
not screen_pixel_is "$below_x" "$below_y" "#000000" || fail "the system menu is not drawn"
note "system menu: $(screenshot shell_system_menu)"

# Move, Close, (separator), Browse..., Setup Nebbo..., About RiverOduzu... Only a menu that stayed
# open turns these keys into the About box.
xdotool key Down Down Down Down Return
wait_until 10 visible_count_is 2 || fail "the menu did not give way to one window"
wait_until 10 shows_window_other_than "$SHELL_WINDOW" 200 200 || fail "no About box opened"
note "About box: $(screenshot shell_about_from_menu)"
# The window list and Alt+Tab know the box by its first text.
about=$(xdotool search --all --onlyvisible --pid "$SHELL_PID" --name '^RiverOduzu ver\. 1\.3$' | head -n 1)
[[ -n "$about" ]] || fail "the About box has no name for the desktop"
xprop -id "$about" WM_NAME _NET_WM_NAME | grep -qx 'WM_NAME(STRING) = "RiverOduzu ver. 1.3"' ||
  fail "the About box's WM_NAME: $(xprop -id "$about" WM_NAME)"
xdotool key Return
wait_until 10 visible_count_is 1 || fail "Enter did not close the About box"

xdotool key alt+Down
wait_until 10 shows_window_other_than "$SHELL_WINDOW" 100 60 || fail "Alt+Down opened no list"
# A list that closes by itself does so within the focus swap of its showing; half a second later it
# would be gone (a slow machine can only let the fault through, never fail a sound program).
sleep 0.5
shows_window_other_than "$SHELL_WINDOW" 100 60 || fail "the command list closed by itself"
note "command list: $(screenshot shell_command_list)"
xdotool key Escape
wait_until 10 visible_count_is 1 || fail "Esc did not close the command list"

kill -TERM "$SHELL_PID"
wait_exit "$SHELL_PID"
[[ ! -s "$E2E_WORK/shell.err" ]] || fail "after SIGTERM the shell wrote: $(cat "$E2E_WORK/shell.err")"
echo PASS
