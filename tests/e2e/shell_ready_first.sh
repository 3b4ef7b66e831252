# The shell's first frame on the screen is its ready one: without a window manager the window
# shows one frame from its first pixels on, with the active caption (and the caret), and keeps
# it. Keys typed at once, while it is still starting, all arrive in order: without an input
# method, and with the one XMODIFIERS names (IBus), which is opened after that first frame.
source "$(dirname "$0")/shell_lib.sh"
source "$(dirname "$0")/ime_lib.sh"
shell_begin "$1" --bare
printf '[Preferences]\nAutoComplete=0\n' >"$SETTINGS_FILE"

# watch NAME [OPTIONS...]: frame-watch on a copy of the shell, the colour told being the
# caption's, right of its title; its lines in $E2E_WORK/NAME.frames.
watch() {
  local name=$1
  shift
  "$BIN_DIR/frame-watch" --point -6,6 "$@" "$BIN_DIR/riveroduzu" >"$E2E_WORK/$name.frames" \
    2>"$E2E_WORK/$name.err" || fail "frame-watch failed: $(cat "$E2E_WORK/$name.err")"
}

# expect_one_ready_frame NAME: one frame, in the active caption's blue.
expect_one_ready_frame() {
  local frames="$E2E_WORK/$1.frames"
  [[ $(wc -l <"$frames") -eq 1 ]] || fail "$1: the window showed more than its ready frame: $(cat "$frames")"
  grep -qx 'frame 0 colour=#000080' "$frames" || fail "$1: the first frame is not the active one: $(cat "$frames")"
}

typed='abc def 123'
unset XMODIFIERS
watch plain
expect_one_ready_frame plain
watch plain-typing --type "$typed"
wait_launches 1
expect_launch 1 "$typed"

start_ibus xkb:us::eng
watch ibus
expect_one_ready_frame ibus
watch ibus-typing --type "$typed"
wait_launches 2
expect_launch 2 "$typed"
echo PASS
