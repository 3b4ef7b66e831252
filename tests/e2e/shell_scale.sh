# On a 4K screen whose desktop says Xft.dpi 192 the shell is drawn at scale 2: its window twice
# its 96-dpi size both ways, each pixel a 2 x 2 block, its buttons, caption, drop-down list and
# system menu where a person sees them, while text from installed fonts (a Japanese command) is
# drawn at twice its size, finer than the blocks. RIVERODUZU_SCALE=3 gives three times the size. On
# a bare server, where the windows stand exactly where the shell puts them, one over the other
# (shell_scale_window_manager.sh has openbox).
source "$(dirname "$0")/shell_lib.sh"
E2E_SCREEN_SIZE=3840x2160
E2E_X_RESOURCES='Xft.dpi: 192'
shell_begin "$1" --bare

# region_is_colour FILE X Y WIDTH HEIGHT COLOUR: every pixel of that part of a screenshot is
# COLOUR (#RRGGBB).
region_is_colour() {
  local colours
  colours=$(convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 -format %c histogram:info:-)
  [[ $(wc -l <<<"$colours") == 1 ]] && grep -qi "$6" <<<"$colours"
}

# The 96-dpi window, for its size and its pixels.
RIVERODUZU_SCALE=1 start_shell plain
read -r _ _ w1 h1 < <(window_geometry "$WIN_plain")
window_shot "$WIN_plain" shell_scale_1 >/dev/null

start_shell main
read -r x y w h < <(window_geometry "$WIN_main")
[[ "$w $h" == "$((2 * w1)) $((2 * h1))" ]] ||
  fail "at Xft.dpi 192 the window is $w x $h, not twice $w1 x $h1"
((x % 2 == 0 && y % 2 == 0)) || fail "the window stands at $x,$y, between two logical pixels"
shot shell_scale_2 >/dev/null

# Each pixel is a 2 x 2 block: the Browse and Launch buttons and the frame around them (neither
# the caret nor the caption, which depend on the focus) are the 96-dpi pixels doubled.
part_1=$((w1 - 60))x$((h1 - 20))+60+20
part_2=$((2 * (w1 - 60)))x$((2 * (h1 - 20)))+120+40
convert "$SHOT_DIR/shell_scale_1.png" -crop "$part_1" +repage -sample 200% "$E2E_WORK/doubled.png"
import -window "$WIN_main" "$E2E_WORK/scaled.png"
convert "$E2E_WORK/scaled.png" -crop "$part_2" +repage "$E2E_WORK/scaled_part.png"
differing=$(compare -metric AE "$E2E_WORK/doubled.png" "$E2E_WORK/scaled_part.png" null: 2>&1) ||
  true
[[ "$differing" == 0 ]] || fail "$differing pixels of the buttons differ from the 96-dpi ones doubled"

# Launch sits at the right of the command box, about 16 by 37 96-dpi pixels from the window's top
# right corner. Where the 96-dpi window has it, the scaled one has the command box: no start there.
focus "$WIN_main"
type_text scaled
xdotool mousemove $((x + w1 - 16)) $((y + 37)) click 1
xdotool mousemove $((x + 2 * (w1 - 16))) $((y + 2 * 37)) click 1
wait_launches 1
expect_launch 1 scaled
# Clicks are handled in order: had the first one launched, a second start would follow now.
sleep 0.5
(($(launches) == 1)) || fail "a click at Launch's unscaled position started nebbo"

# The caption follows the pointer by the pointer's own distance.
drag_caption "$WIN_main" 300 160
wait_at "$WIN_main" $((x + 300)) $((y + 160))
x=$((x + 300))
y=$((y + 160))
shot shell_scale_2_moved >/dev/null

# The drop-down list opens right under the command box (from 49 96-dpi pixels below the window's
# top), as wide as the box and the arrow: below the window it is white all over.
focus "$WIN_main"
xdotool key alt+Down
wait_until 10 screen_shows_colour shell_scale_2_list $((x + 24)) $((y + 140)) 10 10 '#FFFFFF' ||
  fail "the drop-down list did not open under the box"
file="$SHOT_DIR/shell_scale_2_list.png"
region_is_colour "$file" $((x + 24)) $((y + 2 * h1 + 10)) 300 200 '#FFFFFF' ||
  fail "the drop-down list does not cover the part below the window"
region_is_colour "$file" $((x + 24)) $((y + 2 * h1 + 320)) 360 20 '#000000' ||
  fail "the drop-down list reaches too far down"
xdotool key Escape

# Alt+Space opens the system menu under its box, its first item (Move) highlighted at the top.
xdotool key alt+space
wait_until 10 screen_shows_colour shell_scale_2_system_menu $((x + 8)) $((y + 42)) 300 20 \
  '#000080' || fail "the system menu did not open under its box"
file="$SHOT_DIR/shell_scale_2_system_menu.png"
region_has_colour "$file" $((x + 8)) $((y + 2 * h1 + 4)) 300 100 '#FFFFFF' ||
  fail "the system menu is not at twice its size"
xdotool key Escape

# The open-file dialog is twice the size of the 96-dpi copy's, and takes a typed path. Browse is
# left of Launch, about 41 96-dpi pixels from the window's right edge.
read -r px py _ < <(window_geometry "$WIN_plain")
focus "$WIN_plain"
xdotool mousemove $((px + w1 - 41)) $((py + 37)) click 1
browse=$(wait_window Browse)
read -r _ _ bw1 bh1 < <(window_geometry "$browse")
focus "$browse"
xdotool key Escape
wait_gone Browse
tool="$E2E_WORK/tool.exe"
printf '#!/bin/sh\n' >"$tool"
chmod 755 "$tool"
focus "$WIN_main"
xdotool mousemove $((x + 2 * (w1 - 41))) $((y + 2 * 37)) click 1
browse=$(wait_window Browse)
read -r _ _ bw bh < <(window_geometry "$browse")
[[ "$bw $bh" == "$((2 * bw1)) $((2 * bh1))" ]] ||
  fail "the open-file dialog is $bw x $bh, not twice $bw1 x $bh1"
shot shell_scale_2_browse >/dev/null
type_text "$tool"
xdotool key Return
wait_gone Browse
wait_launches 2
expect_launch 2 "$tool"

close_shell main
close_shell plain

# A Japanese command brought into the box (Down takes the recent one) shows in finer pixels than
# the blocks the rest of the window is made of.
printf '[MRUCommands]\nCmd0=日本語\n' >"$SETTINGS_FILE"
start_shell japanese
window_shot "$WIN_japanese" shell_scale_2_latin >/dev/null
[[ "$(finer_pixels "$SHOT_DIR/shell_scale_2_latin.png")" == 0 ]] ||
  fail "the window without other scripts is not made of 2 x 2 blocks"
focus "$WIN_japanese"
xdotool key Down
shows_finer_text() {
  window_shot "$WIN_japanese" shell_scale_2_japanese >/dev/null
  (($(finer_pixels "$SHOT_DIR/shell_scale_2_japanese.png") > 40))
}
wait_until 10 shows_finer_text ||
  fail "the Japanese command is drawn in doubled pixels: $(finer_pixels "$SHOT_DIR/shell_scale_2_japanese.png") finer ones"
close_shell japanese

# RIVERODUZU_SCALE wins over the desktop's dpi; a value that is not a scale is ignored, in a line.
RIVERODUZU_SCALE=3 start_shell triple
read -r x y w h < <(window_geometry "$WIN_triple")
[[ "$w $h" == "$((3 * w1)) $((3 * h1))" ]] ||
  fail "with RIVERODUZU_SCALE=3 the window is $w x $h, not three times $w1 x $h1"
shot shell_scale_3 >/dev/null
close_shell triple

RIVERODUZU_SCALE=1.5 start_shell odd
read -r _ _ w h < <(window_geometry "$WIN_odd")
[[ "$w $h" == "$((2 * w1)) $((2 * h1))" ]] ||
  fail "with RIVERODUZU_SCALE=1.5 the window is $w x $h, not the desktop's twice"
grep -q 'RIVERODUZU_SCALE="1.5" is not a whole number from 1 to 8; ignored' "$E2E_WORK/odd.err" ||
  fail "the ignored RIVERODUZU_SCALE was not said: $(cat "$E2E_WORK/odd.err")"
close_shell odd

GDK_SCALE=3 start_shell gdk
read -r _ _ w h < <(window_geometry "$WIN_gdk")
[[ "$w $h" == "$((3 * w1)) $((3 * h1))" ]] ||
  fail "with GDK_SCALE=3 the window is $w x $h, not three times $w1 x $h1"
close_shell gdk
echo PASS
