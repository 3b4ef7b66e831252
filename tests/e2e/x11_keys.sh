# Keys and typed text reach a window of the X11 back end as a person types them, dead keys and
# the Compose key included. On a bare server: the window has the keyboard from its map on, and
# nothing else takes a key.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
start_x --bare

start_probe probe --title "Keys probe"
find_window "Keys probe" >/dev/null
wait_line probe '^focus_gained window=1 '

typed='a;b $(x) "q"'
xdotool type --delay 20 "$typed"
settle probe
[[ "$(typed_text probe)" == "$typed" ]] || fail "typed '$typed', the window got '$(typed_text probe)'"

# Presses KEY and checks that it arrived once as key_down VK with MODS and, when TEXT is given,
# that it typed TEXT: press_key KEY VK MODS [TEXT] [LAYOUT]
press_key() {
  local key=$1 vk=$2 mods=$3 text=${4-} layout=${5-}
  local before typed_before after
  before=$(count_lines probe "^key_down .*vk=$vk mods=$mods ")
  typed_before=$(typed_text probe)
  xdotool key "$key"
  settle probe
  after=$(count_lines probe "^key_down .*vk=$vk mods=$mods ")
  ((after == before + 1)) || fail "$key${layout} did not arrive as key_down vk=$vk mods=$mods"
  if [[ -n "$text" ]]; then
    [[ "$(typed_text probe)" == "$typed_before$text" ]] ||
      fail "$key${layout} typed '$(typed_text probe)' after '$typed_before'"
  fi
}

# Each key as name, virtual-key code and the modifiers it must carry.
cases=(
  "Return 0x0D none"
  "F4 0x73 none"
  "alt+F4 0x73 alt"
  "alt+Down 0x28 alt"
  "shift+Home 0x24 shift"
  "ctrl+v 0x56 ctrl"
  "Escape 0x1B none"
  "BackSpace 0x08 none"
  "Tab 0x09 none"
  "shift+Tab 0x09 shift"
  "Delete 0x2E none"
  "Prior 0x21 none"
  "ctrl+shift+End 0x23 shift\\+ctrl"
  "minus 0xBD none"
  "bracketleft 0xDB none"
  "KP_Add 0x6B none"
)
for entry in "${cases[@]}"; do
  read -r key vk mods <<<"$entry"
  press_key "$key" "$vk" "$mods"
done

# Alt+Space is a command (the system menu), not a typed blank; Ctrl+V types nothing either.
before=$(typed_text probe)
xdotool key alt+space ctrl+v
settle probe
[[ "$(typed_text probe)" == "$before" ]] || fail "Alt+Space or Ctrl+V typed text"
has_line probe '^key_down .*vk=0x20 mods=alt ' || fail "Alt+Space did not arrive as a key"

# French AZERTY, switched to while the window runs: the digit row gives the digits, letters follow
# the layout, and the comma where a US keyboard has M is the comma key.
setxkbmap fr || fail "setxkbmap fr failed"
cases=(
  "ampersand 0x31 &"
  "eacute 0x32 é"
  "a 0x41 a"
  "m 0x4D m"
  "comma 0xBC ,"
)
for entry in "${cases[@]}"; do
  read -r key vk text <<<"$entry"
  press_key "$key" "$vk" none "$text" " on the French layout"
done

# Dead keys and the Compose key, with no input method open: US international's dead acute then e
# types é, Compose (on Right Alt here) then o and c types ©, and a dead key followed by a key that
# ends no sequence types nothing for either.
setxkbmap us intl -option compose:ralt || fail "setxkbmap us intl failed"
before=$(typed_text probe)
xdotool key dead_acute e Multi_key o c dead_acute q x
settle probe
[[ "$(typed_text probe)" == "${before}é©x" ]] ||
  fail "dead keys and Compose typed '$(typed_text probe)' after '$before'"

[[ $(count_lines probe '^focus_(gained|lost) ') -eq 1 ]] || fail "focus changed while typing"
echo PASS
