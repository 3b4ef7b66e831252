# Under a window manager the setup dialog and a message box are marked to the desktop as what they
# are: dialogs, modal, transient for the window they belong to; the shell's own window names its
# class, process, machine and protocols.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1" --wm

# expect_modal_dialog WINDOW OWNER WHAT: xprop shows the dialog type, the modal state and the owner.
expect_modal_dialog() {
  local props
  props=$(xprop -id "$1")
  grep -q '^_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG$' <<<"$props" ||
    fail "$3 is not a dialog: $(grep _NET_WM_WINDOW_TYPE <<<"$props")"
  grep -q '^_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_MODAL' <<<"$props" ||
    fail "$3 is not modal: $(grep _NET_WM_STATE <<<"$props")"
  local transient
  transient=$(grep '^WM_TRANSIENT_FOR' <<<"$props" | grep -Eo '0x[0-9a-f]+$') ||
    fail "$3 is transient for no window"
  ((transient == $2)) || fail "$3 is transient for $transient, not for $2"
}

start_shell main
props=$(xprop -id "$WIN_main")
for expected in 'WM_CLASS(STRING) = "riveroduzu", "RIVERODUZU"' \
  "_NET_WM_PID(CARDINAL) = $PID_main" \
  "WM_CLIENT_MACHINE(STRING) = \"$(uname -n)\"" \
  '_NET_WM_NAME(UTF8_STRING) = "Nebbo Shell"' \
  'WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW, _NET_WM_PING'; do
  grep -qF "$expected" <<<"$props" || fail "the main window lacks $expected"
done
grep -q '^_NET_WM_ICON(CARDINAL) = .*Icon (32 x 32)' <<<"$props" || fail "no 32 x 32 icon"

# The system-menu box (openbox keeps Alt+Space for its own menu): Setup Nebbo... is third from
# the end.
focus "$WIN_main"
open_system_menu "$WIN_main"
xdotool key End Up Up Return
setup=$(wait_window "Setup Nebbo")
expect_modal_dialog "$setup" "$WIN_main" "the setup dialog"

# A size of 0 is refused with a message box, modal over the setup dialog.
focus "$setup"
xdotool key Tab Tab Tab
type_text 0
xdotool key Return
message=$(wait_message_box main) || fail "no message box for the invalid size"
expect_modal_dialog "$message" "$setup" "the message box"
shot shell_dialog_types >/dev/null
xdotool key Return
wait_until 10 not visible_window_id "$message" || fail "the message box stayed open"
focus "$setup"
xdotool key Escape
wait_gone "Setup Nebbo"
close_shell main
echo PASS
