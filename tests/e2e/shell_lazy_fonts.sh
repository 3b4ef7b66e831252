# The start-up opens no font and no compose table: with an ASCII settings file the shell paints
# its window from the built-in dialog face, and strace sees no fontconfig configuration, no font
# file, none of Xlib's locale files (no input method is opened without XMODIFIERS) and no Wayland
# library. The first
# dead key brings the compose table in; the first character beyond the face (typed Japanese)
# brings fontconfig and a font file in.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"
command -v strace >/dev/null || fail "strace is not installed (scripts/deps test)"

printf '[Preferences]\n3DControls=1\n\n[MRUCommands]\nCmd0=game.exe\nCmd1=other.exe\n' \
  >"$SETTINGS_FILE"
TRACE="$E2E_WORK/opens.trace"
# LeakSanitizer cannot work under ptrace: a sanitized shell runs here without its leak check.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -e trace=open,openat,openat2 -o "$TRACE" "$BIN_DIR/riveroduzu" \
  >"$E2E_WORK/shell.out" 2>"$E2E_WORK/shell.err" &
PID_shell=$!
track "$PID_shell"
WIN_shell=$(wait_window "$SHELL_TITLE")

font_opens() { grep -E 'fonts\.conf|fontconfig/|\.(ttf|otf|ttc|pcf|pfb)(\.gz)?"' "$TRACE" | grep -v ENOENT; }
# The text libraries and what they bring, loaded only for a text beyond the built-in face. The
# sanitized build's program links libpng itself (the normal build's linker leaves it out): what a
# program links is mapped before its start, by the dynamic linker, so there it does not count.
linked_itself='^$'
if ldd "$BIN_DIR/riveroduzu" | grep -q libasan; then
  linked_itself=$(ldd "$BIN_DIR/riveroduzu" | awk '/libpng16/ { print $1 }' | paste -sd '|')
  linked_itself=${linked_itself:-'^$'}
fi
text_library_opens() {
  grep -E 'lib(freetype|fontconfig|fribidi|harfbuzz|png16|expat|brotli[a-z]*)\.so' "$TRACE" |
    grep -v ENOENT | grep -Ev "$linked_itself"
}
# Settled: the window is painted and the loop waits.
focus "$WIN_shell"
type_text "game"
sleep 0.5
shot shell_lazy_fonts_ascii >/dev/null
if font_opens >"$E2E_WORK/early.opens"; then
  fail "fonts were opened before any text needed them: $(head -5 "$E2E_WORK/early.opens")"
fi
if text_library_opens >"$E2E_WORK/early.libraries"; then
  fail "text libraries were loaded before any text needed them: $(head -5 "$E2E_WORK/early.libraries")"
fi
grep -q 'nebbo.ini' "$TRACE" || fail "the trace saw no settings file read; is strace tracing the shell?"
# On X11 neither the Wayland back end's module nor what it links is loaded.
if grep -E 'libwayland|libffi|libriveroduzu-wayland' "$TRACE" | grep -v ENOENT \
  >"$E2E_WORK/wayland.opens"; then
  fail "Wayland libraries were loaded on X11: $(head -3 "$E2E_WORK/wayland.opens")"
fi
compose_opens() { grep -E 'X11/locale/|XKeysymDB|Compose"' "$TRACE" | grep -v ENOENT; }
if compose_opens >"$E2E_WORK/early.compose"; then
  fail "compose or input-method files were read before any dead key: $(head -5 "$E2E_WORK/early.compose")"
fi

setxkbmap us intl || fail "setxkbmap us intl failed"
xdotool key dead_acute e
has_compose_opens() { compose_opens >/dev/null; }
wait_until 10 has_compose_opens || fail "the first dead key loaded no compose table"
setxkbmap us

xdotool type --delay 50 -- "日本"
has_font_opens() { font_opens >/dev/null; }
wait_until 10 has_font_opens || fail "typing Japanese opened no font"
grep -q 'fonts\.conf' "$TRACE" || fail "fontconfig's configuration was not read for Japanese"
text_library_opens | grep -q libfreetype || fail "typing Japanese loaded no FreeType"
shot shell_lazy_fonts_japanese >/dev/null

close_shell shell
echo PASS
