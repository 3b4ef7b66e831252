# Keys and typed text reach a window of the X11 back end as a person types them.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
start_x

start_probe probe --title "Keys probe"
find_window "Keys probe" >/dev/null
wait_line probe '^focus_gained window=1 '

typed='a;b $(x) "q"'
xdotool type --delay 20 "$typed"
settle probe
[[ "$(typed_text probe)" == "$typed" ]] || fail "typed '$typed', the window got '$(typed_text probe)'"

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
  before=$(count_lines probe "^key_down .*vk=$vk mods=$mods ")
  xdotool key "$key"
  settle probe
  after=$(count_lines probe "^key_down .*vk=$vk mods=$mods ")
  ((after == before + 1)) || fail "$key did not arrive as key_down vk=$vk mods=$mods"
done

# Alt+Space is a command (the system menu), not a typed blank; Ctrl+V types nothing either.
before=$(typed_text probe)
xdotool key alt+space ctrl+v
settle probe
[[ "$(typed_text probe)" == "$before" ]] || fail "Alt+Space or Ctrl+V typed text"
has_line probe '^key_down .*vk=0x20 mods=alt ' || fail "Alt+Space did not arrive as a key"

[[ $(count_lines probe '^focus_(gained|lost) ') -eq 1 ]] || fail "focus changed while typing"
echo PASS
