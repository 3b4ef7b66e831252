# The primary selection works as Linux users expect: text selected in the command box is offered
# to other programs, and a middle click in the box pastes what another program selected, at the
# click, before Enter starts it.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"
command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps test)"

primary_holds() { [[ "$(timeout 10 xclip -selection primary -o 2>/dev/null)" == "$1" ]]; }

# xdotool types the letters the keyboard map lacks (ü, ï) by binding each to a spare key for a few
# milliseconds; a key the shell reads after that reads as nothing. The suggestion list stays out
# and the letters come at a pace that leaves the shell's first uses (of the list, of the fonts)
# behind before the next key, as in shell_typed_text.sh.
printf '[Preferences]\nAutoComplete=0\n' >"$SETTINGS_FILE"
start_shell main
focus "$WIN_main"
xdotool type --delay 150 -- 'offered ünïcode'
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
