# Text composed through a real input method (IBus with its Hangul engine) reaches NEBBO whole: the
# syllable being composed is shown at the caret while it is typed, and Return (which the Hangul
# engine commits with, then passes on) starts NEBBO with the whole text, the last syllable too.
source "$(dirname "$0")/shell_lib.sh"
source "$(dirname "$0")/ime_lib.sh"
shell_begin "$1"
export LC_ALL=C.UTF-8
start_ibus hangul

# input_method_popup_within X0 Y0 X1 Y1: a viewable override-redirect window of another program
# has its top left corner in that part of the screen.
input_method_popup_within() {
  local id geometry px py
  for id in $(xwininfo -root -children | grep -Eo '^ +0x[0-9a-f]+'); do
    ! xprop -id "$id" WM_CLASS 2>/dev/null | grep -q riveroduzu || continue
    geometry=$(xwininfo -id "$id")
    grep -q 'Map State: IsViewable' <<<"$geometry" || continue
    grep -q 'Override Redirect State: yes' <<<"$geometry" || continue
    px=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$geometry")
    py=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$geometry")
    ((px >= $1 && px <= $3 && py >= $2 && py <= $4)) && return 0
  done
  return 1
}

start_shell_with_input_method main
focus "$WIN_main"
# g k s r m f: the keys of 한글 on a Korean keyboard; the last syllable stays in composition.
xdotool type --delay 100 gksrmf
# The input method's own popup shows the syllable in composition just below the caret, inside the
# command box's width.
read -r x y w h < <(window_geometry "$WIN_main")
wait_until 10 input_method_popup_within "$x" $((y + 30)) $((x + 200)) $((y + 100)) ||
  fail "no preedit shown below the caret: $(xwininfo -root -children | grep -v '1x1+')"
shot shell_input_method_preedit >/dev/null
xdotool key Return
wait_launches 1
expect_launch 1 '한글'
sleep 0.5
(($(launches) == 1)) || fail "one Return started nebbo $(launches) times"
close_shell main
echo PASS
