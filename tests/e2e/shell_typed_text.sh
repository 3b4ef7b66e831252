# Every character the keyboard map produces reaches NEBBO whole, with the desktop's own input
# method and when the one named by XMODIFIERS is not running (a common state: a crashed daemon);
# then one line on standard error says so.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"
# xdotool types a character the keyboard map lacks by binding it to a spare key for a few
# milliseconds. A key read after that reads as nothing, and a first use can keep the shell busy
# longer (the suggestion list's first opening, the installed fonts brought in by the first Cyrillic
# letter). A real keyboard keeps its map; here the suggestions stay out and the characters come at
# a pace that leaves each first use behind before the next key.
printf '[Preferences]\nAutoComplete=0\n' >"$SETTINGS_FILE"

typed='Iıé€x привет'
run=0
for modifiers in "" "@im=none-running"; do
  run=$((run + 1))
  if [[ -n "$modifiers" ]]; then export XMODIFIERS=$modifiers; else unset XMODIFIERS; fi
  start_shell "copy$run"
  win="WIN_copy$run"
  focus "${!win}"
  xdotool type --delay 150 -- "$typed"
  xdotool key Return
  wait_launches "$run"
  expect_launch "$run" "$typed"
  close_shell "copy$run"
  err="$E2E_WORK/copy$run.err"
  if [[ -n "$modifiers" ]]; then
    [[ $(wc -l <"$err") -eq 1 ]] || fail "not one line for a missing input method: $(cat "$err")"
    grep -qF "input method named by XMODIFIERS ($modifiers) could not be opened" "$err" ||
      fail "the missing input method is not named: $(cat "$err")"
  else
    [[ ! -s "$err" ]] || fail "the shell said something with its input method: $(cat "$err")"
  fi
done
echo PASS
