# A window of the X11 back end stands exactly where it was asked, shows the pixels it was given,
# and reports clicks, double-clicks and the wheel with coordinates relative to itself. On a bare
# server: nothing there manages the window.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
start_x --bare

start_probe probe --title "Window probe" --at 120,70
id=$(find_window "Window probe")
wait_line probe '^painted '
has_line probe '^metrics screen=640x480 caption=19 border=1 min=100x27 double_click=500$' ||
  fail "metrics: $(grep '^metrics' "$(output_of probe)")"

[[ "$(window_geometry "$id")" == "120 70 300 80" ]] ||
  fail "window at $(window_geometry "$id"), asked for 120 70 300 80"

shot=$(screenshot x11_window)
# Frame, caption band, body, and the title's white ink inside the caption (the probe's 3 x 5 font
# at twice its size, from x+6, y+5: the "W" has ink in its top-left pixel).
[[ "$(pixel "$shot" 120 70)" == "#000000" ]] || fail "no frame at the window's corner"
[[ "$(pixel "$shot" 300 80)" == "#000080" ]] || fail "no caption band: $(pixel "$shot" 300 80)"
[[ "$(pixel "$shot" 126 75)" == "#FFFFFF" ]] || fail "no title in the caption"
[[ "$(pixel "$shot" 200 120)" == "#C0C0C0" ]] || fail "body is $(pixel "$shot" 200 120)"
[[ "$(pixel "$shot" 60 60)" == "#000000" ]] || fail "something drawn outside the window"

# Screen point, and what the window must report there.
xdotool mousemove 170 100 click 1
settle probe
has_line probe '^button_down window=1 .* x=50 y=30 button=1 clicks=1 ' || fail "click not at 50,30"
has_line probe '^button_up window=1 .* x=50 y=30 button=1 ' || fail "no release at 50,30"

xdotool mousemove 400 140 click --repeat 2 --delay 100 1
settle probe
has_line probe '^button_down window=1 .* x=280 y=70 button=1 clicks=2 ' || fail "no double-click"

xdotool mousemove 130 145 click 3
settle probe
has_line probe '^button_down window=1 .* x=10 y=75 button=3 clicks=1 ' || fail "no right click"
xdotool click 2
settle probe
has_line probe '^button_down window=1 .* x=10 y=75 button=2 clicks=1 ' || fail "no middle click"

xdotool click 4
settle probe
has_line probe '^wheel window=1 .* x=10 y=75 .* wheel=1 ' || fail "no wheel away from the user"
xdotool click 5
settle probe
has_line probe '^wheel window=1 .* wheel=-1 ' || fail "no wheel toward the user"

# Motion relative to the window, from a relative pointer move.
xdotool mousemove_relative -- 5 -3
settle probe
has_line probe '^motion window=1 .* x=15 y=72 ' || fail "motion not reported at 15,72"

# Covered and uncovered, the window shows its pixels again without being asked to paint.
xdotool search --sync --onlyvisible --name "^Window probe\$" windowunmap --sync >/dev/null
xdotool windowmap --sync "$id"
wait_until 5 screen_pixel_is 200 120 "#C0C0C0" || fail "window lost its pixels when mapped again"
screenshot x11_window_remapped >/dev/null

# Made larger from outside (no window manager here to refuse it), the window still shows and
# answers only its own 300 x 80: the desktop's colour beyond it, and a click there reaches nothing.
xdotool windowsize "$id" 500 200
wait_until 5 has_geometry "$id" "120 70 500 200" || fail "the window was not made larger"
wait_until 5 screen_pixel_is 500 120 "#008080" || fail "beyond the window: not the desktop's colour"
wait_until 5 screen_pixel_is 200 230 "#008080" || fail "below the window: not the desktop's colour"
[[ "$(pixel "$(screenshot x11_window_larger)" 200 120)" == "#C0C0C0" ]] ||
  fail "the window's own pixels were lost"
before=$(count_lines probe '^button_down ')
xdotool mousemove 500 200 click 1
settle probe
(($(count_lines probe '^button_down ') == before)) || fail "a click beyond the window reached it"
xdotool mousemove 200 120 click 1
settle probe
has_line probe '^button_down window=1 .* x=80 y=50 button=1 ' || fail "a click inside it was lost"
echo PASS
