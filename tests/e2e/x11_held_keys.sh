# A key held down while a popup opens and the keyboard focus comes back to its owner stays one
# press: the focus moving reports no release and press of it.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
start_x

start_probe probe --title "Held keys probe" --at 100,50
find_window "Held keys probe" >/dev/null
wait_line probe '^focus_gained window=1 '

xdotool keydown alt
xdotool key F2
wait_line probe '^popup_shown$'
xdotool key F3
wait_line probe '^popup_closed$'
xdotool keyup alt
settle probe
[[ $(count_lines probe '^key_down .*vk=0x12 ') -eq 1 ]] || fail "Alt was pressed more than once"
[[ $(count_lines probe '^key_up .*vk=0x12 ') -eq 1 ]] || fail "Alt was released more than once"

# Typing the same key quickly is still every keystroke.
xdotool key --delay 50 a a a
settle probe
[[ $(count_lines probe '^key_down .*vk=0x41 ') -eq 3 ]] || fail "a fast 'aaa' lost keys"
[[ $(count_lines probe '^key_up .*vk=0x41 ') -eq 3 ]] || fail "a fast 'aaa' lost releases"
echo PASS
