# Under a window manager the setup dialog and a message box are marked to the desktop as what they
# are: dialogs, modal, transient for the window they belong to; the shell's own window names its
# class, process, machine and protocols. Each of the three tells the manager its place and its one
# size (WM_NORMAL_HINTS, _MOTIF_WM_HINTS without resize, maximize or minimize), and keeps that
# size through a resize, a maximize and a full-screen request; dialogs stand where the dialog
# manager put them relative to their owner.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"
client="$BIN_DIR/desktop-client"

# expect_told_place WINDOW WHAT: the manager was told the window's place and its one size, and
# offers no resize, maximize or minimize (the functions move and close: 0x24).
expect_told_place() {
  local x y w h hints
  read -r x y w h < <(window_geometry "$1")
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  grep -q "user specified location: $x, $y$" <<<"$hints" ||
    fail "$2 stands at $x,$y but told the manager: $hints"
  grep -q "program specified minimum size: $w by $h$" <<<"$hints" &&
    grep -q "program specified maximum size: $w by $h$" <<<"$hints" ||
    fail "$2 ($w x $h) does not have that one size: $hints"
  [[ "$(xprop -id "$1" _MOTIF_WM_HINTS)" == "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x0, 0x0, 0x0" ]] ||
    fail "$2 offers the manager: $(xprop -id "$1" _MOTIF_WM_HINTS)"
}

# settled_at WINDOW GEOMETRY: after the marker (above), nothing but the marker changed.
settled_at() {
  has_state "$1" ABOVE && ! has_state "$1" FULLSCREEN && ! has_state "$1" MAXIMIZED_VERT &&
    ! has_state "$1" MAXIMIZED_HORZ && has_geometry "$1" "$2"
}

# expect_keeps_size WINDOW WHAT: a resize, a maximize and a full-screen request each leave the
# window as it was. Each request is followed by one the manager always grants (keep above), so
# once that shows, the manager has handled the one before.
expect_keeps_size() {
  local geometry x y w h request
  geometry=$(window_geometry "$1")
  read -r x y w h <<<"$geometry"
  for request in resize maximize fullscreen; do
    case $request in
      resize) xdotool windowsize "$1" $((w + 200)) $((h + 100)) ;;
      maximize) "$client" state "$1" add MAXIMIZED_VERT MAXIMIZED_HORZ ;;
      fullscreen) "$client" state "$1" add FULLSCREEN ;;
    esac
    "$client" state "$1" add ABOVE
    wait_until 10 settled_at "$1" "$geometry" ||
      fail "$2 after a $request request: $(window_geometry "$1"), $(xprop -id "$1" _NET_WM_STATE)"
    "$client" state "$1" remove ABOVE
    wait_until 10 not has_state "$1" ABOVE || fail "$2 stayed above"
  done
}

# expect_centred_over WINDOW OWNER WHAT: the window's middle is the owner's, within a pixel.
expect_centred_over() {
  local ax ay bx by
  read -r ax ay < <(centre_of "$1")
  read -r bx by < <(centre_of "$2")
  ((ax - bx <= 1 && bx - ax <= 1 && ay - by <= 1 && by - ay <= 1)) ||
    fail "$3 is centred at $ax,$ay, its owner at $bx,$by"
}

# open_setup: Setup Nebbo... from the system menu's box (openbox keeps Alt+Space for its own
# menu), third from the end; prints the dialog's window.
open_setup() {
  focus "$WIN_main"
  open_system_menu "$WIN_main"
  xdotool key End Up Up Return
  wait_window "Setup Nebbo"
}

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

expect_told_place "$WIN_main" "the main window"
expect_keeps_size "$WIN_main" "the main window"

# The setup dialog stands where the dialog manager put it relative to its owner: moved with it.
setup=$(open_setup)
expect_modal_dialog "$setup" "$WIN_main" "the setup dialog"
expect_told_place "$setup" "the setup dialog"
read -r setup_x setup_y _ < <(window_geometry "$setup")
xdotool key Escape
wait_gone "Setup Nebbo"
read -r x y _ < <(window_geometry "$WIN_main")
drag_caption "$WIN_main" 60 40
wait_at "$WIN_main" $((x + 60)) $((y + 40))
setup=$(open_setup)
wait_at "$setup" $((setup_x + 60)) $((setup_y + 40))
expect_told_place "$setup" "the moved setup dialog"
expect_keeps_size "$setup" "the setup dialog"

# A size of 0 is refused with a message box, modal over the setup dialog.
focus "$setup"
xdotool key Tab Tab Tab
type_text 0
xdotool key Return
message=$(wait_message_box main) || fail "no message box for the invalid size"
expect_modal_dialog "$message" "$setup" "the message box"
expect_told_place "$message" "the message box"
expect_centred_over "$message" "$setup" "the message box"
shot shell_dialog_types >/dev/null
expect_keeps_size "$message" "the message box"
focus "$message"
xdotool key Return
wait_until 10 not visible_window_id "$message" || fail "the message box stayed open"
focus "$setup"
xdotool key Escape
wait_gone "Setup Nebbo"

# The open-file dialog, centred over the shell (kept on the screen).
drag_caption "$WIN_main" 100 100
focus "$WIN_main"
read -r x y w h < <(window_geometry "$WIN_main")
xdotool mousemove $((x + w - 38)) $((y + h / 2 + 8)) click 1
browse=$(wait_window Browse)
expect_told_place "$browse" "the open-file dialog"
expect_centred_over "$browse" "$WIN_main" "the open-file dialog"
focus "$browse"
xdotool key Escape
wait_gone Browse
close_shell main
echo PASS
