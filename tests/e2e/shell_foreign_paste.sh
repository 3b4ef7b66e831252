# Pastes from other X clients that are odd or hostile (selection_client.py): what the box shows
# is what runs. A NUL ends the pasted text, bytes that are no UTF-8 show as U+FFFD; a large text
# comes by INCR, read up to 64 KiB; an owner that drips or never ends is let go (its reader's
# window is destroyed) after 2 s or 64 KiB, and the shell goes on. As an owner, the X11 layer
# keeps at most 8 INCR transfers open: readers that never take their pieces lose the oldest.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is not installed (scripts/deps test)"
CLIENT="$(dirname "$0")/selection_client.py"

# own NAME MODE [ARGUMENT]: a client that owns CLIPBOARD as selection_client.py's MODE says.
own() {
  local name=$1
  shift
  /usr/bin/python3 "$CLIENT" own CLIPBOARD "$@" >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err" &
  track $!
  wait_line "$name" '^owning$'
}
hex() { od -An -tx1 -v | tr -d ' \n'; }

# paste: Ctrl+V into the emptied command box.
paste() {
  xdotool key End shift+Home BackSpace ctrl+v
}

start_shell main
focus "$WIN_main"

# Typed after the paste, text reaches NEBBO only if the box holds no NUL before it.
own nul text "$(printf 'ab\0cd\0ef' | hex)"
paste
type_text '+typed'
xdotool key Return
wait_launches 1
expect_launch 1 'ab+typed'

own latin text "$(printf 'caf\xe9 \xff ok' | hex)"
paste
xdotool key Return
wait_launches 2
expect_launch 2 'caf� � ok'

# A whole INCR transfer, then one cut at 64 KiB: the box holds the first line either way.
{ printf 'incr first line\n'; head -c 50000 /dev/zero | tr '\0' 'i'; } >"$E2E_WORK/incr.txt"
own incr incr "$E2E_WORK/incr.txt"
paste
xdotool key Return
wait_launches 3
expect_launch 3 'incr first line'
wait_line incr '^sent 50016 bytes$'
{ printf 'big first line\n'; head -c 3000000 /dev/zero | tr '\0' 'b'; } >"$E2E_WORK/big.txt"
own big incr "$E2E_WORK/big.txt"
paste
xdotool key Return
wait_launches 4
expect_launch 4 'big first line'
wait_line big '^requestor gone$'

# Pieces that never end, fast: the paste stops at 64 KiB, and the box takes its 30 000 bytes.
own endless endless
paste
xdotool key Return
wait_launches 5
endless=$(printf 'endless %.0s' $(seq 40))
expect_launch 5 "${endless:0:253}"
wait_line endless '^requestor gone$'

# A piece every half second: the whole transfer gets 2 s, then the box is left as it was and
# the shell takes keys again.
own drip drip 0.5
paste
type_text 'after the drip'
xdotool key Return
wait_launches 6
expect_launch 6 'after the drip'
wait_line drip '^requestor gone$'

# Nine readers of a 1 MB text that each take its size and never a piece: the ninth lets the
# first go, and the rest still get their pieces.
start_probe probe --title "Owner probe" --commands
find_window "Owner probe" >/dev/null
send probe "clip-set-large 1000000"
wait_line probe '^clipboard_set$'
mkfifo "$E2E_WORK/stall.in"
exec {stall_in}<>"$E2E_WORK/stall.in"
/usr/bin/python3 "$CLIENT" stall CLIPBOARD 9 <"$E2E_WORK/stall.in" >"$E2E_WORK/stall.out" \
  2>"$E2E_WORK/stall.err" &
track $!
wait_line stall '^reader 8 started$'
echo "take 0 8" >&"$stall_in"
wait_line stall '^reader 8 got '
has_line stall '^reader 0 got nothing$' || fail "the oldest stalled transfer was kept: $(cat "$E2E_WORK/stall.out")"
has_line stall '^reader 8 got [1-9]' || fail "the newest transfer sent nothing: $(cat "$E2E_WORK/stall.out")"
echo "take 1 7" >&"$stall_in"
wait_line stall '^reader 7 got [1-9]'
has_line stall '^reader 1 got [1-9]' || fail "a transfer within the cap was let go: $(cat "$E2E_WORK/stall.out")"

close_shell main
expect_setting MRUCommands Cmd0 'after the drip'
expect_setting MRUCommands Cmd5 'ab+typed'
expect_setting MRUCommands Cmd4 'caf� � ok'
echo PASS
