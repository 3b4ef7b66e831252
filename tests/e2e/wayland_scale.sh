# On Wayland every logical pixel is an N x N block: N from RIVERODUZU_SCALE, else from the
# output's scale. The window is N times its size, and a click at the Launch button's scaled place
# launches. A RIVERODUZU_SCALE that is no whole number from 1 to 8 is ignored with one line. Text
# from installed fonts (a Japanese command) is drawn at twice its size, finer than the blocks.
source "$(dirname "$0")/wayland_lib.sh"
wayland_begin "$1"

# expect_scaled NAME N: the shell NAME shows its caption N times as wide and high as at scale 1
# (198 x 17 above its bottom line), with the pixels of the box doubled up; a click at the Launch
# button's place starts the typed command.
expect_scaled() {
  local name=$1 n=$2 file x y w
  file=$(shot "wayland_scale_$name")
  read -r x y w < <(caption_at "$file") || fail "$name shows no active caption"
  ((w == 198 * n)) || fail "$name's caption is $w wide, expected $((198 * n))"
  [[ "$(pixel "$file" $((x + 3)) $((y + 17 * n - 1)))" == "$ACTIVE_CAPTION" ]] ||
    fail "$name's caption is not $((17 * n)) high"
  [[ "$(pixel "$file" $((x + 3)) $((y + 17 * n)))" != "$ACTIVE_CAPTION" ]] ||
    fail "$name's caption is over $((17 * n)) high"
  type_text "$name run"
  # The Launch button's middle is 186 right of the caption's blue and 36 below its top: the box
  # ends at 170 of the 218-pixel window, the button starts at 1 + 170 + 48 / 2 - 1 and is 24 wide,
  # and the blue starts at 20.
  click_at $((x + 186 * n)) $((y + 36 * n))
  wait_until 10 grep -qx "$name run" "$RECORD_FILE" ||
    fail "a click on $name's Launch button did not start '$name run': $(tr '\n' ' ' <"$RECORD_FILE")"
  xdotool key alt+F4
  expect_exit "$name"
}

start_wayland_shell doubled RIVERODUZU_SCALE=2
expect_scaled doubled 2
# The box of a shell at scale 2, from the caption's left on: how many of its pixels differ from
# their 2 x 2 blocks' first (the window, and so its blocks, start an even distance left of there).
finer_pixels_in_box() {
  local file x y
  file=$(shot "wayland_scale_$1")
  read -r x y _ < <(caption_at "$file") || fail "$1 shows no active caption"
  convert "$file" -crop "300x40+$x+$((y + 34))" +repage "$E2E_WORK/box.png"
  finer_pixels "$E2E_WORK/box.png"
}
printf '[MRUCommands]\nCmd0=日本語\n' >"$SETTINGS_FILE"
start_wayland_shell japanese RIVERODUZU_SCALE=2
[[ "$(finer_pixels_in_box japanese_latin)" == 0 ]] || fail "the empty box is not made of 2 x 2 blocks"
xdotool key Down
shows_finer_text() { (($(finer_pixels_in_box japanese) > 40)); }
wait_until 10 shows_finer_text || fail "the Japanese command is drawn in doubled pixels"
xdotool key alt+F4
expect_exit japanese

start_wayland_shell ignored RIVERODUZU_SCALE=1.5
expect_scaled ignored 1
[[ "$(cat "$E2E_WORK/ignored.err")" == 'riveroduzu: RIVERODUZU_SCALE="1.5" is not a whole number from 1 to 8; ignored' ]] ||
  fail "for RIVERODUZU_SCALE=1.5 the shell said: $(cat "$E2E_WORK/ignored.err")"

# An output at scale 2: the shell follows it by itself, and RIVERODUZU_SCALE=1 still means one
# screen pixel for each logical one.
stop_weston
start_weston 2
start_wayland_shell output
expect_scaled output 2
start_wayland_shell single RIVERODUZU_SCALE=1
expect_scaled single 1
echo PASS
