# A popup of the X11 back end (a drop-down list or menu) appears exactly where asked, above its
# owner, without taking the keyboard away from it: typing goes on reaching the owner while the
# popup is open and after it is gone, and the window system sees no focus change at all. Run on a
# bare server and under openbox.
source "$(dirname "$0")/lib.sh"
bin=$1

popup_case() {
  e2e_begin "$bin"
  start_x "$@"
  local name=popup_wm
  [[ ${1:-} == --bare ]] && name=popup
  start_probe probe --title "Popup probe" --at 100,50
  find_window "Popup probe" >/dev/null
  wait_line probe '^focus_gained window=1 '

  xdotool key F2
  wait_line probe '^popup_shown$'
  local popup="" id
  for id in $(xdotool search --class riveroduzu); do
    [[ "$(window_geometry "$id")" == "120 110 120 80" ]] && popup=$id
  done
  [[ -n "$popup" ]] || fail "no popup at 120,110 sized 120x80"
  xwininfo -id "$popup" | grep -q 'Override Redirect State: yes' || fail "popup is managed"
  local shot
  shot=$(screenshot "x11_$name")
  [[ "$(pixel "$shot" 150 120)" == "#FFFF00" ]] || fail "popup is not above its owner"
  [[ "$(pixel "$shot" 150 170)" == "#FFFF00" ]] || fail "popup not shown below its owner"

  xdotool type --delay 20 "xy"
  settle probe
  [[ "$(typed_text probe)" == "xy" ]] || fail "typing while the popup is open gave '$(typed_text probe)'"

  xdotool mousemove 150 170 click 1
  settle probe
  has_line probe '^button_down window=2 .* x=30 y=60 button=1 ' || fail "click in the popup not at 30,60"

  xdotool key F3
  wait_line probe '^popup_closed$'
  xdotool type --delay 20 "z"
  settle probe
  [[ "$(typed_text probe)" == "xyz" ]] || fail "typing after the popup closed gave '$(typed_text probe)'"
  [[ $(count_lines probe '^focus_(gained|lost) ') -eq 1 ]] ||
    fail "the popup caused focus changes: $(grep '^focus' "$(output_of probe)" | tr '\n' ';')"
}

(popup_case --bare)
(popup_case)
echo PASS
