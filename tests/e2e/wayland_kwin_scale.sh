# The shell under kwin at 150 % (a fractional scale, wp_fractional_scale_manager_v1): its buffer
# is in the output's own pixels, so kwin shows it without resampling:
# - only the window's own colours on the screen, the caption 1.5 times as wide and high, its
#   one-pixel border line one real pixel high;
# - a Japanese command in the box drawn at the real size (no column of its ink a copy of the one
#   before, as a stretched drawing would have);
# - a click at the Launch button's place on the screen starts the command.
source "$(dirname "$0")/compositor_lib.sh"
compositor_begin "$1"
start_kwin 1.5
printf '[MRUCommands]\nCmd0=日本語 ok\n' >"$SETTINGS_FILE"
start_desk_shell main

shot=$(desk_shot kwin_scale_window)
read -r x y w < <(caption_at "$shot") || fail "no active caption"
((w == 297)) || fail "the caption is $w real pixels wide, expected 198 x 1.5 = 297"
# The caption's blue rows, then the black line under it, one real pixel, then the face.
column=$(convert "$shot" -crop "1x40+$((x + 3))+$y" +repage -depth 8 txt:- |
  grep -Eo '#[0-9A-F]{6}' | uniq -c | awk '{printf "%s:%s ", $2, $1}')
[[ "$column" =~ ^$ACTIVE_CAPTION:(25|26)\ \#000000:1\ \#C0C0C0: ]] ||
  fail "below the caption's left end: $column (expected 25 or 26 of the caption, 1 black, the face)"
# A resampled window would show colours between its own.
colours=$(convert "$shot" -crop "$((w + 40))x$((60 * 3 / 2))+$((x - 30))+$y" +repage -depth 8 \
  -format %c histogram:info:- | grep -Eo '#[0-9A-F]{6}' | sort | tr '\n' ' ')
for colour in $colours; do
  [[ " #000000 #000080 #0000FF #008080 #00FFFF #800000 #808000 #808080 #C0C0C0 #FF0000 #FFFFFF " == *" $colour "* ]] ||
    fail "the window shows $colour, not one of its own colours: resampled? ($colours)"
done

# The Japanese command from the list, selected in the box. At 1.5 one real column in three is
# the second of its logical pixel's two; a drawing at 100 % widened to 150 % gives each pixel there
# the colour of the pixel left or right of it, text drawn at the real size far fewer.
desk_key Down
selection_box() {
  local file=$1 box
  box=$(convert "$file" -crop "200x50+$((x - 30))+$((y + 30))" +repage -fill black \
    +opaque "$ACTIVE_CAPTION" -fill white -opaque "$ACTIVE_CAPTION" -format %@ info:) || return 1
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 40)) || return 1
  echo "${BASH_REMATCH[1]}x${BASH_REMATCH[2]}+$((x - 30 + BASH_REMATCH[3]))+$((y + 30 + BASH_REMATCH[4]))"
}
selected() { box=$(selection_box "$(desk_shot kwin_scale_japanese)"); }
wait_until 10 selected || fail "the Japanese command was not selected in the box"
# Of the ink pixels (not the selection's blue) in every third column, the most (percent, over the
# three phases) that repeat a neighbour.
repeated=$(convert "$SHOT_DIR/kwin_scale_japanese.png" -crop "$box" +repage -depth 8 txt:- |
  awk -F'[,: ]+' -v blue="$ACTIVE_CAPTION" '
    /^[0-9]/ { p[$1, $2] = substr($0, index($0, "#"), 7); w = $1 > w ? $1 : w; h = $2 > h ? $2 : h }
    END {
      for (phase = 0; phase < 3; phase++) {
        ink = 0; same = 0
        for (x = 1; x < w; x++) for (y = 0; y <= h; y++) if (x % 3 == phase && p[x, y] != blue) {
          ink++; same += p[x, y] == p[x - 1, y] || p[x, y] == p[x + 1, y]
        }
        if (ink > 0 && int(same * 100 / ink) > best) best = int(same * 100 / ink)
      }
      print best + 0
    }')
note "of the ink pixels in a third of the columns, at most $repeated % repeat a neighbour"
((repeated < 80)) || fail "the Japanese text repeats its neighbours ($repeated %): drawn at 100 % and widened"

desk_click $((x + 186 * 3 / 2)) $((y + 36 * 3 / 2))
wait_launches 1
expect_launch 1 '日本語 ok'
echo PASS
