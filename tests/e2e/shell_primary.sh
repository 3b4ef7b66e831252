# The primary selection works as Linux users expect: text selected in the command box is offered
# to other programs, and a middle click in the box pastes what another program selected, at the
# click, before Enter starts it.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"
command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps test)"

primary_holds() { [[ "$(timeout 10 xclip -selection primary -o 2>/dev/null)" == "$1" ]]; }

start_shell main
focus "$WIN_main"
type_text 'offered ünïcode'
xdotool key shift+Home
wait_until 10 primary_holds 'offered ünïcode' ||
  fail "the selected text was not offered: '$(xclip -selection primary -o 2>&1)'"

# Another program selects text; a middle click at the box's end pastes it there.
xdotool key End
outside='from élsewhere'
printf '%s' "$outside" | xclip -quiet -selection primary -i 2>/dev/null &
track $!
wait_until 10 primary_holds "$outside" || fail "xclip did not take the primary selection"
read -r x y w h < <(window_geometry "$WIN_main")
# The command box's right part, past its text.
xdotool mousemove $((x + w - 90)) $((y + 40)) click 2
xdotool key Return
wait_launches 1
expect_launch 1 "offered ünïcode$outside"
close_shell main
echo PASS
