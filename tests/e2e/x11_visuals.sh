# On a 15, 16 or 30-bit screen a window of the X11 back end shows its true colours, converted; on
# an 8-bit one the program refuses to start with one line naming the visual, instead of showing a
# window of one flat colour that still takes keys. On a bare server, which gives the window the
# keyboard at its map, whatever its depth.
source "$(dirname "$0")/lib.sh"
bin=$1

# expect_colour SHOT X Y EXPECTED WHAT
expect_colour() {
  local got
  got=$(pixel "$1" "$2" "$3")
  colour_near "$got" "$4" || fail "depth $DEPTH: $5 is $got, not $4"
}

visual_case() {
  DEPTH=$1
  e2e_begin "$bin"
  E2E_SCREEN_DEPTH=$1 start_x --bare
  start_probe probe --title "Visual probe" --at 40,40
  find_window "Visual probe" >/dev/null
  wait_line probe '^painted '
  local shot
  shot=$(screenshot "x11_visual_$1")
  expect_colour "$shot" 40 40 '#000000' "the frame"
  expect_colour "$shot" 200 100 '#C0C0C0' "the body"
  expect_colour "$shot" 200 50 '#000080' "the caption"
  expect_colour "$shot" 46 45 '#FFFFFF' "the title's ink"
  xdotool type --delay 20 "ok"
  settle probe
  [[ "$(typed_text probe)" == "ok" ]] || fail "depth $1: typing gave '$(typed_text probe)'"
}

refused_case() {
  e2e_begin "$bin"
  E2E_SCREEN_DEPTH=8 start_x --bare
  local status=0
  "$BIN_DIR/x11-probe" --title "Refused probe" >"$E2E_WORK/refused.out" 2>"$E2E_WORK/refused.err" ||
    status=$?
  ((status == 1)) || fail "status $status on an 8-bit screen"
  [[ $(wc -l <"$E2E_WORK/refused.err") -eq 1 ]] || fail "not one line: $(cat "$E2E_WORK/refused.err")"
  grep -Eq '8-bit PseudoColor, id 0x[0-9a-f]+' "$E2E_WORK/refused.err" ||
    fail "the visual is not named: $(cat "$E2E_WORK/refused.err")"
}

for depth in 15 16 30; do
  (visual_case "$depth")
done
(refused_case)
echo PASS
