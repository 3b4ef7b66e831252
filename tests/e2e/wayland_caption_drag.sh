# On Wayland a drag on the caption moves the window (the compositor does it, from the press):
# the window ends where the pointer took it, and the drop-down list then opens below the box at
# the new place.
source "$(dirname "$0")/wayland_lib.sh"
wayland_begin "$1"

start_wayland_shell main
read -r x y w < <(caption_at) || fail "no active caption"
# Towards the middle of the output, from wherever weston put the window.
dx=$(((320 - x) / 10 * 10 + 40))
dy=$(((240 - y) / 10 * 10 + 30))
xdotool mousemove $((x + 60)) $((y + 8))
xdotool mousemove_relative 1 0
xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove_relative -- $((dx / 10)) $((dy / 10))
  sleep 0.02
done
xdotool mouseup 1
moved() { [[ "$(caption_at)" == "$((x + dx)) $((y + dy)) $w" ]]; }
wait_until 10 moved || fail "the caption is at $(caption_at), expected $((x + dx)) $((y + dy)) $w"

type_text 'moved run'
xdotool key Return
wait_launches 1
expect_launch 1 'moved run'
wayland_wait_listed $((x + dx)) $((y + dy))
xdotool key alt+F4
expect_exit main
echo PASS
