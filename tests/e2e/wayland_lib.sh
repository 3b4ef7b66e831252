# Helpers for the end-to-end tests of the shell on Wayland: weston with its X11 back end inside the
# private Xvfb (so it has a seat that xdotool drives), the shell started on it, and where its
# windows are on weston's output, found from screenshots since no Wayland client may ask.
#
# weston's output lies at the X screen's origin, so X coordinates are output coordinates; it
# leaves the screen's last column and row free, for the pointer to enter it from there (weston
# follows the X pointer only once it has entered its window).
# A test sources this file and calls `wayland_begin BIN_DIR`.

source "$(dirname "${BASH_SOURCE[0]}")/shell_lib.sh"

ACTIVE_CAPTION='#000080'

# wayland_begin BIN_DIR: the shell's scratch folders and recording nebbo, Xvfb, weston on it. The
# X server is bare: weston's output fills the screen at its origin, and a window manager would
# frame and place it.
wayland_begin() {
  shell_begin "$1" --bare
  command -v weston >/dev/null || fail "weston is not installed (scripts/deps test)"
  start_weston
}

# start_weston [SCALE]: weston on a socket of its own (other tests run compositors at the same
# time), its output at SCALE (default 1); WAYLAND_DISPLAY names it, WESTON_PID is its process.
start_weston() {
  local scale=${1:-1} socket="riveroduzu-e2e-$$-$RANDOM"
  weston --backend=x11-backend.so --use-pixman --socket="$socket" --debug --scale="$scale" \
    --width=$((639 / scale)) --height=$((479 / scale)) --idle-time=0 >"$E2E_WORK/weston.out" 2>&1 &
  WESTON_PID=$!
  track "$WESTON_PID"
  wait_until 10 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(tail -n 3 "$E2E_WORK/weston.out")"
  export WAYLAND_DISPLAY=$socket
  wait_until 10 weston_window || fail "weston's window did not appear"
  WESTON_WINDOW=$(weston_window)
  xdotool windowfocus --sync "$WESTON_WINDOW"
  xdotool mousemove 639 479
  xdotool mousemove 320 240
  # The desktop shell's panel is drawn once its client runs.
  wait_until 10 grep -q "launching '.*weston-desktop-shell'" "$E2E_WORK/weston.out"
  note "weston on $WAYLAND_DISPLAY at scale $scale"
}

# stop_weston: ends the compositor started last.
stop_weston() {
  kill -TERM "$WESTON_PID"
  wait_exit "$WESTON_PID" 10
}
weston_window() { xwininfo -root -tree | awk '/"Weston Compositor/ {print $1; found=1; exit} END {exit !found}'; }

# start_wayland_shell NAME [ENV...]: a copy of the shell on weston; its process id in PID_NAME.
# It has shown its window once the active caption is on the screen.
start_wayland_shell() {
  local name=$1
  spawn_shell "$@"
  wait_until 10 caption_at >/dev/null || fail "the shell $name showed no window"
}

# caption_at [FILE]: "X Y W" of the active caption's blue on the screen (a new screenshot when
# no FILE is given): its top left corner and its width, in the screen's pixels; false when none
# shows. The window's outer
# corner is one pixel up and left of the system-menu box, which stands left of the blue. (The
# Launch button's picture has a little of the same blue, below and inside the caption's width.)
caption_at() {
  local file=${1:-$E2E_WORK/caption.png}
  [[ -n "${1:-}" ]] || import -window root "$file"
  local box
  box=$(convert "$file" -fill black +opaque "$ACTIVE_CAPTION" -fill white -opaque "$ACTIVE_CAPTION" \
    -format %@ info:) || return 1
  # WxH+X+Y; a frame without white is an empty box
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  ((BASH_REMATCH[1] > 20 && BASH_REMATCH[2] > 5)) || return 1
  echo "${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[1]}"
}

# expect_main_window FILE: the screenshot shows the shell's main window, active: the caption's
# blue from the system-menu box to the right border (218 - 1 - 18 - 1: the window is 144 dialog
# units of 6 / 4 pixels and its two borders), 17 high above the caption's bottom line, the command
# box (white) and the face (grey) below it. CAPTION_X, CAPTION_Y, CAPTION_W: where the blue is.
expect_main_window() {
  local file=$1 x y w
  read -r x y w < <(caption_at "$file") || fail "the screenshot shows no active caption"
  ((w == 198)) || fail "the caption is $w wide, expected 198"
  [[ "$(pixel "$file" $((x + 3)) $((y + 16)))" == "$ACTIVE_CAPTION" ]] || fail "the caption is short"
  [[ "$(pixel "$file" $((x + 3)) $((y + 17)))" != "$ACTIVE_CAPTION" ]] || fail "the caption is tall"
  region_has_colour "$file" $((x - 5)) $((y + 25)) 150 10 '#FFFFFF' || fail "no command box"
  region_has_colour "$file" $((x - 15)) $((y + 40)) 200 5 '#C0C0C0' || fail "no window face"
  CAPTION_X=$x CAPTION_Y=$y CAPTION_W=$w
}

# weston_shot NAME: a screenshot of weston's output through its own screenshooter, as
# $SHOT_DIR/NAME.png; prints the file.
weston_shot() {
  local dir="$E2E_WORK/screenshooter"
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && weston-screenshooter >/dev/null 2>&1) || fail "weston-screenshooter failed"
  local file
  file=$(ls "$dir"/*.png 2>/dev/null | head -n 1)
  [[ -n "$file" ]] || fail "weston-screenshooter saved nothing"
  mv "$file" "$SHOT_DIR/$1.png"
  echo "$SHOT_DIR/$1.png"
}

# keyboard_back_after COMMAND...: runs COMMAND (wl-copy, wl-paste), which on weston takes the
# keyboard from the shell for a moment with a surface of its own, a little after it returns, and
# waits until the shell has it back: its caption turned inactive, then active again.
keyboard_back_after() {
  "$@" || fail "$1 failed"
  wait_until 10 not caption_at || fail "$1 never took the keyboard from the shell"
  wait_until 10 caption_at || fail "the shell did not get the keyboard back after $1"
}

# click_at X Y: a click at that point of weston's output. The pointer comes in from the screen's
# free corner each time: weston follows it only from an entry into its window that it has seen,
# and one made while it was still starting is missed.
click_at() {
  xdotool mousemove 639 479
  xdotool mousemove "$1" "$2"
  xdotool mousemove_relative 1 0
  xdotool click 1
}

# wayland_wait_listed: waits until Alt+Down opens the list with an item selected below the command
# box of the window whose caption is at "$1 $2" (as caption_at gives it), and closes it again.
wayland_wait_listed() {
  local x=$1 y=$2
  list_shows_item() {
    xdotool key alt+Down
    sleep 0.2
    local shown=0
    screen_shows_colour wayland_list $((x - 10)) $((y + 44)) 180 40 "$ACTIVE_CAPTION" || shown=$?
    xdotool key Escape
    return $shown
  }
  wait_until 10 list_shows_item || fail "the list never showed the confirmed command"
}
