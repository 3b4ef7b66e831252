# On Wayland the clipboard works both ways through wl_data_device: text another program copied
# (wl-copy) is pasted into the command box with Ctrl+V and launched, within the limits a paste
# keeps (display/pasted_text.h), and text copied from the box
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

# What another program offers is read as on X11: up to a NUL, bytes that are no UTF-8 as U+FFFD,
# 64 KiB of a large text (whose first line the box takes).
printf 'caf\xe9\0hidden' >"$E2E_WORK/copied"
keyboard_back_after timeout 10 wl-copy --type 'text/plain;charset=utf-8' <"$E2E_WORK/copied"
xdotool key End shift+Home BackSpace ctrl+v
type_text '+typed'
xdotool key Return
wait_launches 2
expect_launch 2 'caf�+typed'
{ printf 'big first line\n'; head -c 3000000 /dev/zero | tr '\0' 'b'; } >"$E2E_WORK/copied"
keyboard_back_after timeout 10 wl-copy --type 'text/plain;charset=utf-8' <"$E2E_WORK/copied"
xdotool key End shift+Home BackSpace ctrl+v Return
wait_launches 3
expect_launch 3 'big first line'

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
wait_launches 4
[[ "$(launch_argv 4)" =~ ^1\|xxxxxxxxxx+$ ]] || fail "holding x gave '$(launch_argv 4)'"
xdotool key alt+F4
expect_exit main
echo PASS
