# Suggestions in the real shell: typing a prefix of recent commands drops the suggestion list under
# the command box; Down, Down takes the second suggestion into the box and Enter starts nebbo with
# exactly that text. The recent list is ordered so that Down, Down without the suggestions (the
# list's own stepping) gives another command, and so does a letter lost after the list opened
# ("g" alone also suggests "gamble"). In a folder with a long name, the list is wider than the box,
# so the name shows whole, and Tab completes it.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

printf '[MRUCommands]\nCmd0=other\nCmd1=gamble\nCmd2=game one\nCmd3=game two\n' >"$SETTINGS_FILE"
mkdir -p "$E2E_WORK/empty"
cd "$E2E_WORK/empty"

# shows_popup MAIN: a visible window of the shell besides MAIN.
shows_popup() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^riveroduzu$' 2>/dev/null); do
    [[ "$id" != "$1" ]] && return 0
  done
  return 1
}

start_shell main
focus "$WIN_main"
type_text "game"
wait_until 10 shows_popup "$WIN_main" || fail "typing a prefix showed no suggestions"
note "suggestions: $(screenshot shell_completion_open)"
xdotool key Down Down Return
wait_launches 1
expect_launch 1 "game two"
wait_until 10 not shows_popup "$WIN_main" || fail "the suggestions stayed open after Enter"

close_shell main

long=a-rather-long-file-name-that-needs-more-room.txt
mkdir -p "$E2E_WORK/files"
touch "$E2E_WORK/files/$long" "$E2E_WORK/files/a-short"
cd "$E2E_WORK/files"
start_shell files
focus "$WIN_files"
type_text "a-r"
wait_until 10 shows_popup "$WIN_files" || fail "typing a name's start showed no suggestions"
note "a long name: $(screenshot shell_completion_long)"
popup=$(xdotool search --onlyvisible --classname '^riveroduzu$' | grep -vx "$WIN_files" | head -n 1)
read -r _ _ pw _ < <(window_geometry "$popup")
read -r _ _ ww _ < <(window_geometry "$WIN_files")
((pw > ww)) || fail "the list is $pw pixels wide, no wider than the window's $ww"
xdotool key Tab
wait_until 10 not shows_popup "$WIN_files" || fail "Tab did not complete the one name"
xdotool key Return
wait_launches 2
expect_launch 2 "$long"
close_shell files
echo PASS
