# On Wayland the clipboard works both ways through wl_data_device: text another program copied
# (wl-copy) is pasted into the command box with Ctrl+V and launched, and text copied from the box
# with Ctrl+C is what another program (wl-paste) reads. A held key repeats at the compositor's rate.
source "$(dirname "$0")/wayland_lib.sh"
wayland_begin "$1"
command -v wl-copy >/dev/null || fail "wl-clipboard is not installed (scripts/deps test)"

start_wayland_shell main
# On weston, wl-copy and wl-paste take the keyboard for a moment with a surface of their own;
# the keys wait until it is back with the shell.
printf '%s' 'pasted  "words"' >"$E2E_WORK/copied"
keyboard_back_after timeout 10 wl-copy <"$E2E_WORK/copied"
xdotool key ctrl+v Return
wait_launches 1
expect_launch 1 'pasted  "words"'

xdotool key End shift+Home
type_text 'copied text'
xdotool key End shift+Home ctrl+c
keyboard_back_after timeout 10 wl-paste --no-newline >"$E2E_WORK/pasted"
pasted=$(cat "$E2E_WORK/pasted")
[[ "$pasted" == 'copied text' ]] || fail "wl-paste read '$pasted', expected 'copied text'"

# weston repeats after 400 ms, 40 times a second.
xdotool key End shift+Home
xdotool keydown x
sleep 1
xdotool keyup x
xdotool key Return
wait_launches 2
[[ "$(launch_argv 2)" =~ ^1\|xxxxxxxxxx+$ ]] || fail "holding x gave '$(launch_argv 2)'"
xdotool key alt+F4
expect_exit main
echo PASS
