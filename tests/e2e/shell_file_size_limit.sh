# Under a file-size limit smaller than the settings file, the close's save fails like any write:
# the shell says "Could not write ini" and ends by itself, the file keeps every byte, and no
# temporary file is left beside it.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

{
  echo '[Preferences]'
  for i in $(seq 200); do echo "Filler$i=a value that only takes up room"; done
  echo '[MRUCommands]'
  echo 'Cmd0=old command'
} >"$SETTINGS_FILE"
cp "$SETTINGS_FILE" "$E2E_WORK/before.ini"
(($(stat -c %s "$SETTINGS_FILE") > 4096)) || fail "the settings file is too small for the test"

start_shell main bash -c 'ulimit -f 4 && exec "$0"'
focus "$WIN_main"
type_text 'new command'
xdotool key Return
wait_launches 1
wait_listed "$WIN_main"

xdotool key alt+F4
box=$(wait_window RiverOduzu)
shot shell_file_size_limit >/dev/null
focus "$box"
xdotool key Return
wait_exit "$PID_main" 15
((EXIT_STATUS < 128)) || fail "the shell died of signal $((EXIT_STATUS - 128))"
cmp -s "$SETTINGS_FILE" "$E2E_WORK/before.ini" || fail "the settings file changed: $(settings_dump)"
leftover=$(ls -A "$XDG_CONFIG_HOME" | grep -v '^nebbo.ini$' || true)
[[ -z "$leftover" ]] || fail "left beside the settings file: $leftover"
echo PASS
