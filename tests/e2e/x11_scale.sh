# At RIVERODUZU_SCALE=2 a window of the X11 back end stands at twice its place and size, each of
# its pixels a 2 x 2 block in the screen's own colours (converted on a 16-bit screen too); the
# screen it sees is half the real one, and pointer positions arrive halved, rounded down, so a
# press one real pixel left of a popup holding the pointer is outside it.
source "$(dirname "$0")/lib.sh"
bin=$1

scaled_case() {
  DEPTH=$1
  e2e_begin "$bin"
  E2E_SCREEN_SIZE=1280x960 E2E_SCREEN_DEPTH=$1 start_x
  RIVERODUZU_SCALE=2 start_probe probe --title "Scaled probe" --at 40,40
  local id
  id=$(find_window "Scaled probe")
  wait_line probe '^painted '
  has_line probe '^metrics screen=640x480 ' || fail "depth $1: $(grep '^metrics' "$(output_of probe)")"
  [[ "$(window_geometry "$id")" == "80 80 600 160" ]] ||
    fail "depth $1: the window is at $(window_geometry "$id"), not 80 80 600 160"

  local shot expected
  shot=$(screenshot "x11_scale_$1")
  # The frame is one logical pixel: two real ones, then the caption or the body.
  for expected in "80 80 #000000" "81 81 #000000" "380 81 #000000" "380 82 #000080" \
    "380 117 #000080" "380 119 #C0C0C0" "380 237 #C0C0C0" "380 238 #000000" "380 239 #000000"; do
    read -r px py colour <<<"$expected"
    colour_near "$(pixel "$shot" "$px" "$py")" "$colour" ||
      fail "depth $1: the screen at $px,$py is $(pixel "$shot" "$px" "$py"), not $colour"
  done

  # Real (181, 141) and (182, 142) are window pixels (101, 61) and (102, 62): logical (50, 30)
  # and (51, 31). Two clicks one real pixel apart are a double-click.
  xdotool mousemove 181 141 click 1 mousemove 182 142 click 1
  settle probe
  has_line probe '^button_down window=1 .* x=50 y=30 button=1 clicks=1 ' ||
    fail "depth $1: the first click is not at 50,30: $(grep '^button_down' "$(output_of probe)")"
  has_line probe '^button_down window=1 .* x=51 y=31 button=1 clicks=2 ' ||
    fail "depth $1: the second click is no double-click at 51,31"

  # The popup (logical 60,100 to 180,180) holds the pointer: real x 119 is logical -1 in it.
  xdotool key F2
  wait_line probe '^popup_shown'
  xdotool mousemove 119 250 click 1
  settle probe
  has_line probe '^button_down window=2 .* x=-1 y=25 button=1 ' ||
    fail "depth $1: a press left of the popup: $(grep '^button_down window=2' "$(output_of probe)")"
}

for depth in 24 16; do
  (scaled_case "$depth")
done
echo PASS
