# Helpers for the end-to-end tests of the shell under the compositors people run, headless and
# without a GPU: sway (wlroots), mutter (GNOME) and kwin (KDE). Each runs on a runtime folder and
# (mutter, kwin) a session bus of its own, and gets a person's hands and eyes from what it offers:
#
# | compositor | keyboard                   | pointer                        | screenshots          |
# |------------|----------------------------|--------------------------------|----------------------|
# | sway       | wtype (a virtual keyboard) | wayland-driver: virtual pointer | grim (screencopy)    |
# | mutter     | mutter_input.py: its remote-desktop D-Bus API        || screen cast to gst  |
# | kwin       | wayland-driver: org_kde_kwin_fake_input             || kwin_shot.py         |
#
# A test sources this file, calls `compositor_begin BIN_DIR`, then `start_sway`, `start_mutter` or
# `start_kwin`, and speaks to it through `desk_key`, `desk_type`, `desk_click`, `desk_shot`.
# A compositor that cannot start here fails the test with what it said.

source "$(dirname "${BASH_SOURCE[0]}")/wayland_lib.sh"

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DESK=""         # sway, mutter or kwin, once started
DESK_SCALE=1    # screen pixels per unit of the compositor's space (kwin's fractional scales)

# compositor_begin BIN_DIR: the shell's folders and recording nebbo, no X server.
compositor_begin() {
  shell_folders "$1"
  unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET
  DESK_RUNTIME="$E2E_WORK/desk-runtime"
  mkdir -m 0700 "$DESK_RUNTIME"
  # What the compositors write of their own (settings, caches) stays in the test's folder.
  DESK_ENV=(XDG_RUNTIME_DIR="$DESK_RUNTIME" HOME="$E2E_WORK/desk-home"
    XDG_CONFIG_HOME="$E2E_WORK/desk-home/.config" XDG_CACHE_HOME="$E2E_WORK/desk-home/.cache"
    XDG_DATA_HOME="$E2E_WORK/desk-home/.local/share" GSETTINGS_BACKEND=memory)
  mkdir -p "$E2E_WORK/desk-home/.config"
}

# need_tools TOOL...: fails naming the first tool that is not installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps test)"
  done
}

# desk_started NAME PID SOCKET LOG: waits for the compositor's socket; fails with the end of its
# log when it does not come or the compositor ends.
desk_started() {
  local name=$1 pid=$2 socket=$3 log=$4
  wait_until 20 socket_or_gone "$pid" "$socket"
  [[ -S "$socket" ]] && running "$pid" ||
    fail "$name did not start here: $(grep -v '^ *$' "$log" | tail -n 5)"
  export WAYLAND_DISPLAY=$socket
  DESK=$name
  note "$name on $WAYLAND_DISPLAY"
}
socket_or_gone() { [[ -S "$2" ]] || ! running "$1"; }

# start_sway [SCALE]: sway 1.7 headless on a 1024 x 768 output at SCALE (default 1), its seat
# without devices until a test adds them (start_sway_keyboard, start_driver).
start_sway() {
  need_tools sway wtype grim swaymsg
  local config="$E2E_WORK/sway.config"
  printf '%s\n' "output HEADLESS-1 resolution 1024x768 scale ${1:-1}" 'default_border none' \
    'focus_follows_mouse no' >"$config"
  # sway refuses to run as root: in a user namespace the test's user is user 1000 to it.
  local as_user=()
  (($(id -u) == 0)) && as_user=(unshare -U --map-user=1000 --map-group=1000)
  "${as_user[@]}" env "${DESK_ENV[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway -c "$config" >"$E2E_WORK/sway.out" 2>&1 &
  DESK_PID=$!
  track "$DESK_PID"
  desk_started sway "$DESK_PID" "$DESK_RUNTIME/wayland-1" "$E2E_WORK/sway.out"
  SWAYSOCK=$(ls "$DESK_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n 1)
  export SWAYSOCK
}

# start_sway_keyboard: a virtual keyboard that stays plugged in, so the seat has a keyboard
# between the typing tools' own.
start_sway_keyboard() {
  wtype -s 3600000 -k Shift_L >"$E2E_WORK/held-keyboard.out" 2>&1 &
  HELD_KEYBOARD_PID=$!
  track "$HELD_KEYBOARD_PID"
  wait_until 10 seat_has keyboard || fail "the held virtual keyboard never reached the seat"
}

# stop_sway_keyboard: unplugs that keyboard; the seat has none afterwards.
stop_sway_keyboard() {
  kill -TERM "$HELD_KEYBOARD_PID"
  wait_exit "$HELD_KEYBOARD_PID"
  wait_until 10 not seat_has keyboard || fail "the seat kept a keyboard"
}

# seat_has CAPABILITY: the compositor's seat has a keyboard or pointer now.
seat_has() { wayland-info 2>/dev/null | grep -A2 "'wl_seat'" | grep -q "capabilities:.*$1"; }

# start_mutter: GNOME's compositor headless with a 1024 x 768 virtual monitor on a session bus of
# the test's own, with PipeWire for its screen casts, and mutter_input.py holding the
# remote-desktop session that gives its seat a keyboard and a pointer.
start_mutter() {
  start_mutter_without_input
  start_mutter_input
}

# start_mutter_without_input: mutter and PipeWire as above, the seat without devices.
start_mutter_without_input() {
  need_tools mutter pipewire wireplumber gst-launch-1.0 dbus-daemon /usr/bin/python3
  start_session_bus
  env "${DESK_ENV[@]}" mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 \
    --wayland-display riveroduzu-e2e >"$E2E_WORK/mutter.out" 2>&1 &
  DESK_PID=$!
  track "$DESK_PID"
  desk_started mutter "$DESK_PID" "$DESK_RUNTIME/riveroduzu-e2e" "$E2E_WORK/mutter.out"
  env "${DESK_ENV[@]}" pipewire >"$E2E_WORK/pipewire.out" 2>&1 &
  track $!
  wait_until 10 test -S "$DESK_RUNTIME/pipewire-0" || fail "pipewire did not start"
  env "${DESK_ENV[@]}" wireplumber >"$E2E_WORK/wireplumber.out" 2>&1 &
  track $!
}

# start_mutter_input: the remote-desktop session that gives mutter's seat its devices.
start_mutter_input() {
  start_input mutter_input /usr/bin/python3 "$E2E_DIR/mutter_input.py"
}

# start_kwin [SCALE [ARGS...]]: KDE's compositor headless on a 1024 x 768 virtual output at SCALE
# (default 1; 1.5 is a fractional scale), on a session bus of the test's own, with wayland-driver
# for its keyboard and pointer. ARGS go to kwin (such as --inputmethod PROGRAM).
start_kwin() {
  [[ -x "$BIN_DIR/wayland-driver" ]] || fail "wayland-driver is not built (plasma-wayland-protocols missing?)"
  # kwin grants its fake input only to a program whose desktop entry asks for it, as in a user's
  # session. (Its KWIN_WAYLAND_NO_PERMISSION_CHECKS would grant it to every client, but then kwin
  # hashes each client's executable, twice, before it answers the client's first request: some
  # 380 ms for a 27 MB program with debugging information.)
  local applications="$E2E_WORK/desk-home/.local/share/applications"
  mkdir -p "$applications"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=wayland-driver' 'NoDisplay=true' \
    "Exec=$BIN_DIR/wayland-driver" 'X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input' \
    >"$applications/riveroduzu-e2e-wayland-driver.desktop"
  start_kwin_without_input "$@"
  start_driver --pixels-per-unit "$DESK_SCALE"
}

# start_kwin_without_input [SCALE [ARGS...]]: kwin as above, its seat without devices.
start_kwin_without_input() {
  local scale=${1:-1}
  shift || true
  need_tools kwin_wayland dbus-daemon /usr/bin/python3
  start_session_bus
  # A copy: the installed binary carries a file capability that a container may refuse at exec.
  # The copy's name must stay kwin_wayland, or kwin does not load its own Qt platform.
  mkdir -p "$E2E_WORK/kwin"
  cp /usr/bin/kwin_wayland "$E2E_WORK/kwin/kwin_wayland"
  env "${DESK_ENV[@]}" LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=offscreen \
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    "$E2E_WORK/kwin/kwin_wayland" --virtual --no-lockscreen --width 1024 --height 768 \
    --scale "$scale" --socket riveroduzu-e2e "$@" >"$E2E_WORK/kwin.out" 2>&1 &
  DESK_PID=$!
  track "$DESK_PID"
  desk_started kwin "$DESK_PID" "$DESK_RUNTIME/riveroduzu-e2e" "$E2E_WORK/kwin.out"
  DESK_SCALE=$scale
}

# start_driver [ARGS...]: wayland-driver on the compositor (sway: its pointer and input method;
# kwin: its keyboard and pointer).
start_driver() {
  [[ -x "$BIN_DIR/wayland-driver" ]] || fail "wayland-driver is not built (plasma-wayland-protocols missing?)"
  start_input driver "$BIN_DIR/wayland-driver" "$@"
}

# start_input NAME COMMAND...: a program that takes commands a line at a time on a pipe and
# answers each "ok" or "error: ..." (wayland-driver, mutter_input.py); waits until it is ready.
# desk_send speaks to the one started last.
start_input() {
  local name=$1
  shift
  local fifo="$E2E_WORK/$name.in"
  mkfifo "$fifo"
  exec {DESK_INPUT_FD}<>"$fifo"
  env "${DESK_ENV[@]}" "$@" <"$fifo" >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err" &
  track $!
  DESK_INPUT_PID=$!
  DESK_INPUT_OUT="$E2E_WORK/$name.out"
  wait_until 20 ready_or_gone || true
  grep -qx ready "$DESK_INPUT_OUT" || fail "$name did not start: $(tail -n 3 "$E2E_WORK/$name.err")"
}
ready_or_gone() { grep -qx ready "$DESK_INPUT_OUT" || ! running "$DESK_INPUT_PID"; }

# desk_send LINE: one command to the input program; waits for its answer, fails on an error.
desk_send() {
  local before
  before=$(answers)
  printf '%s\n' "$1" >&"$DESK_INPUT_FD"
  wait_until 30 answered_after "$before" || fail "no answer to '$1'"
  local last
  last=$(grep -E '^(ok|error:)' "$DESK_INPUT_OUT" | tail -n 1)
  [[ "$last" == ok ]] || fail "'$1': $last"
}
answers() { grep -Ec '^(ok|error:)' "$DESK_INPUT_OUT" || true; }
answered_after() { (($(answers) > $1)); }

# desk_key COMBO: presses and releases a key with its modifiers, as alt+F4 or shift+Home.
desk_key() {
  if [[ $DESK != sway ]]; then
    desk_send "key $1"
    return
  fi
  local -a parts=() args=()
  IFS=+ read -ra parts <<<"$1"
  local key=${parts[-1]} mod
  for mod in "${parts[@]:0:${#parts[@]}-1}"; do args+=(-M "$mod"); done
  args+=(-k "$key")
  for mod in "${parts[@]:0:${#parts[@]}-1}"; do args+=(-m "$mod"); done
  wtype "${args[@]}" || fail "wtype could not press $1"
}

# desk_type TEXT: types TEXT (sway: any Unicode; mutter, kwin: what a US keymap types).
desk_type() {
  if [[ $DESK == sway ]]; then
    wtype -- "$1" || fail "wtype could not type '$1'"
  else
    desk_send "type $1"
  fi
}

# desk_click X Y [BUTTON]: a click at that point of the screenshots (button 1 unless BUTTON).
desk_click() { desk_send "click $1 $2 ${3:-1}"; }

# desk_shot NAME: a screenshot of the whole output as $SHOT_DIR/NAME.png; prints the file.
desk_shot() {
  local file="$SHOT_DIR/$1.png"
  case $DESK in
    sway) grim "$file" || fail "grim took no screenshot" ;;
    mutter) desk_send "shot $file" ;;
    kwin) env "${DESK_ENV[@]}" /usr/bin/python3 "$E2E_DIR/kwin_shot.py" "$file" ||
      fail "kwin took no screenshot" ;;
  esac
  echo "$file"
}

# desk_shows_colour NAME X Y W H COLOUR: a new screenshot has COLOUR in that part of the output.
desk_shows_colour() {
  local file
  file=$(desk_shot "$1")
  shift
  region_has_colour "$file" "$@"
}

# desk_caption [NAME]: "X Y W" of the active caption on a new screenshot, as caption_at gives it.
desk_caption() { caption_at "$(desk_shot "${1:-caption}")"; }

# shell_waiting NAME: the shell NAME runs and listens for messages (its display is open).
shell_waiting() {
  local pid="PID_$1"
  running "${!pid}" && test -S "$XDG_RUNTIME_DIR/win16/${!pid}.sock"
}

# start_desk_shell NAME [ENV...]: a copy of the shell on the compositor (PID_NAME), once its
# active caption shows.
start_desk_shell() {
  spawn_shell "$@"
  wait_until 20 desk_caption >/dev/null || fail "the shell $1 showed no active window"
}

# check_shell_basics: what every compositor must give the shell NAMEd main, shown and with the
# keyboard: its window (caption, box, face); typed text and Enter launch; the recent list below
# the box, an item chosen from it launching again; the system menu on a click of its box, the setup
# dialog from it, whose OK writes the settings and gives the keyboard back; Alt+F4 closes it with
# the list written.
check_shell_basics() {
  local x y w
  expect_main_window "$(desk_shot "${DESK}_window")"
  x=$CAPTION_X y=$CAPTION_Y w=$CAPTION_W

  desk_type "on $DESK"
  desk_key Return
  wait_launches 1
  expect_launch 1 "on $DESK"
  expect_activation_token 1
  desk_key End
  desk_key shift+Home
  desk_type 'second run'
  desk_key Return
  wait_launches 2
  expect_launch 2 'second run'

  # The list opens below the box (which ends some 40 pixels below the caption's top), its selected
  # item in the caption's blue, while the caption stays active. The most recent command is first;
  # Down picks the one before it, Enter closes the list with it in the box, Enter again starts it.
  list_open() {
    desk_shows_colour "${DESK}_list" $((x - 10)) $((y + 44)) 180 60 "$ACTIVE_CAPTION" &&
      [[ "$(pixel "$SHOT_DIR/${DESK}_list.png" $((x + 3)) $((y + 3)))" == "$ACTIVE_CAPTION" ]]
  }
  desk_key alt+Down
  wait_until 10 list_open || fail "Alt+Down opened no list below the box"
  desk_key Down
  desk_key Return
  wait_until 10 not list_open || fail "the list stayed open"
  desk_key Return
  wait_launches 3
  expect_launch 3 "on $DESK"

  # The system menu: a click on the box (the caption's first 18 pixels, left of the blue) opens it
  # below the box, "Move" highlighted at its top; "Setup Nebbo..." is its fifth item.
  desk_click $((x - 10)) $((y + 8))
  menu_open() {
    desk_shows_colour "${DESK}_system_menu" $((x - 18)) $((y + 100)) 150 10 '#FFFFFF' &&
      region_has_colour "$SHOT_DIR/${DESK}_system_menu.png" $((x - 18)) $((y + 20)) 150 15 \
        "$ACTIVE_CAPTION"
  }
  wait_until 10 menu_open || fail "the click on the box opened no menu below it"
  desk_click $((x + 20)) $((y + 94))
  dialog_active() {
    local at
    at=$(desk_caption "${DESK}_setup") && [[ "$at" != "$x $y $w" ]]
  }
  wait_until 10 dialog_active || fail "no setup dialog took the keyboard"
  # OK has the focus; Tab goes to Cancel, "Three button mouse", then the X field, selecting it.
  desk_key Tab
  desk_key Tab
  desk_key Tab
  desk_type 400
  desk_key Tab
  desk_type 300
  desk_key Return
  # OK writes its six settings one after another, "Maximize" last.
  wait_until 10 settings_value RightButton Maximize || fail "OK wrote nothing: $(settings_dump)"
  expect_setting Dimensions StartupSizeX 400
  expect_setting Dimensions StartupSizeY 300
  # (The box's text, selected, has the caption's blue too: the caption is looked at where it was.)
  main_active() {
    local shot
    shot=$(desk_shot "${DESK}_main_again")
    [[ "$(pixel "$shot" $((x + 3)) $((y + 3)))" == "$ACTIVE_CAPTION" &&
      "$(pixel "$shot" $((x + w - 3)) $((y + 3)))" == "$ACTIVE_CAPTION" ]]
  }
  wait_until 10 main_active || fail "the main window did not get the keyboard back"

  desk_key alt+F4
  expect_exit main
  expect_setting MRUCommands Cmd0 "on $DESK"
  expect_setting MRUCommands Cmd1 'second run'
}

# desk_primary: the primary selection's text as another program (wl-paste) reads it.
desk_primary() { timeout 5 wl-paste --primary --no-newline 2>/dev/null; }
primary_holds() { [[ "$(desk_primary)" == "$1" ]]; }

# check_primary_selection NAME: the shell NAME, shown with the keyboard and an empty box, offers
# the text selected in its box as the primary selection, and a middle click in the box pastes
# another program's at the click; Enter starts the whole.
check_primary_selection() {
  local name=$1 x y w
  need_tools wl-copy wl-paste
  read -r x y w < <(desk_caption "${DESK}_primary") || fail "no active caption"
  desk_type 'offered text'
  desk_key shift+Home
  wait_until 10 primary_holds 'offered text' ||
    fail "the selected text was not offered: '$(desk_primary)'"
  desk_key End
  wl-copy --primary 'from elsewhere' || fail "wl-copy could not take the primary selection"
  wait_until 10 primary_holds 'from elsewhere' || fail "wl-copy did not take the primary selection"
  # The box's right part, past its text.
  local n=$(($(launches) + 1))
  desk_click $((x + 110)) $((y + 30)) 2
  desk_key Return
  wait_launches "$n"
  expect_launch "$n" 'offered textfrom elsewhere'
  desk_key alt+F4
  expect_exit "$name"
}

# make_kwin_input_method: the script kwin is to start as its input method (start_kwin 1
# --inputmethod "$KWIN_INPUT_METHOD"): wayland-driver with zwp_input_method_v1, its commands from a
# pipe of the test's and its answers in a file; im_send speaks to it once kwin has started it.
make_kwin_input_method() {
  KWIN_INPUT_METHOD="$E2E_WORK/input-method"
  IM_OUT="$E2E_WORK/input_method.out"
  local fifo="$E2E_WORK/input_method.in"
  mkfifo "$fifo"
  exec {IM_FD}<>"$fifo"
  : >"$IM_OUT"
  cat >"$KWIN_INPUT_METHOD" <<SCRIPT
#!/bin/sh
exec '$BIN_DIR/wayland-driver' --input-method-v1 --commands '$fifo' --events '$IM_OUT' \
  2>>'$E2E_WORK/input_method.err'
SCRIPT
  chmod 755 "$KWIN_INPUT_METHOD"
}

# use_driver_input_method: the input method is wayland-driver's own (sway: the driver started last).
use_driver_input_method() {
  IM_FD=$DESK_INPUT_FD
  IM_OUT=$DESK_INPUT_OUT
}

# im_send LINE: a command to the input method (preedit TEXT, commit TEXT); waits for its answer.
im_send() {
  local before
  before=$(grep -Ec '^(ok|error:)' "$IM_OUT" || true)
  printf '%s\n' "$1" >&"$IM_FD"
  wait_until 30 im_answered_after "$before" || fail "the input method did not answer '$1'"
  local last
  last=$(grep -E '^(ok|error:)' "$IM_OUT" | tail -n 1)
  [[ "$last" == ok ]] || fail "input method, '$1': $last"
}
im_answered_after() { (($(grep -Ec '^(ok|error:)' "$IM_OUT" || true) > $1)); }

# im_said LINE: the input method was told LINE by the compositor (im activate, im content_type...).
im_said() { grep -qx -- "$1" "$IM_OUT"; }
im_said_count() { grep -cx -- "$1" "$IM_OUT" || true; }

# check_input_method NAME: the shell NAME, shown with the keyboard and an empty box, under an input
# method: it is activated for the box with normal text as content; what it composes shows in a box
# of its own just below the caret; its commit reaches the box before the Return that follows it,
# and Enter starts nebbo with the committed text; the focus on a button deactivates it, back in
# the box activates it again. The shell must run with WAYLAND_DEBUG=client (its requests are read).
check_input_method() {
  local name=$1 x y w file n
  read -r x y w < <(desk_caption "${DESK}_input_method") || fail "no active caption"
  wait_until 10 im_said 'im activate' || fail "the input method was never activated"
  im_said 'im content_type 0 0' || fail "no normal-text content type: $(grep content "$IM_OUT")"
  desk_send 'pointer 1000 700'  # the arrow away from what is looked at
  desk_type 'ime '
  im_send 'preedit にほん'
  composition_below_caret() {
    file=$(desk_shot "${DESK}_preedit")
    # The box, white, just below the command box (which ends 47 pixels below the caption's top),
    # where the window's face is grey, and left of the window's right part.
    region_has_colour "$file" $((x - 12)) $((y + 48)) 100 8 '#FFFFFF'
  }
  wait_until 10 composition_below_caret || fail "no composition shown below the caret"
  cp "$file" "$SHOT_DIR/${DESK}_composition.png"
  # The caret's rectangle went to the compositor at each move (the shell runs with WAYLAND_DEBUG):
  # before and after 'ime ', the line's height.
  local rectangles
  rectangles=$(grep -Eo 'zwp_text_input_v3@[0-9]+\.set_cursor_rectangle\([0-9, ]+\)' \
    "$E2E_WORK/$name.err" | sed -E 's/.*\((.*)\)/\1/' | sort -u)
  (($(wc -l <<<"$rectangles") >= 2)) || fail "the caret's moves were not sent: '$rectangles'"
  grep -Eq '^[0-9]+, [0-9]+, 1, 1[0-9]$' <<<"$rectangles" ||
    fail "no caret rectangle one pixel wide and a line high: '$rectangles'"
  n=$(($(launches) + 1))
  im_send 'commit 日本'
  desk_key Return
  wait_launches "$n"
  expect_launch "$n" 'ime 日本'
  wait_until 10 not composition_below_caret || fail "the composition box stayed"
  # Tab goes to the Browse button: no text field, so the input method is let go; Shift+Tab back.
  local deactivated
  deactivated=$(im_said_count 'im deactivate')
  desk_key Tab
  wait_until 10 test "$(im_said_count 'im deactivate')" -gt "$deactivated" ||
    fail "the input method stayed active with the focus on a button"
  local activated
  activated=$(im_said_count 'im activate')
  desk_key shift+Tab
  wait_until 10 test "$(im_said_count 'im activate')" -gt "$activated" ||
    fail "the input method was not activated again in the box"
  desk_key alt+F4
  expect_exit "$name"
}

# expect_activation_token N: the Nth start of nebbo got an activation token from the compositor,
# as XDG_ACTIVATION_TOKEN and as DESKTOP_STARTUP_ID.
expect_activation_token() {
  local token id
  token=$(sed -n "$1p" "$RECORD_FILE.tokens")
  id=$(sed -n "$1p" "$RECORD_FILE.ids")
  [[ -n "$token" && "$token" != unset ]] || fail "start $1 of nebbo got no XDG_ACTIVATION_TOKEN"
  [[ "$id" == "$token" ]] || fail "start $1 got DESKTOP_STARTUP_ID '$id', not its token '$token'"
}

# check_handoff NAME: the shell NAME (shown with the keyboard, an empty box, the sample nebbo first
# on its PATH: start_desk_shell NAME PATH="$(sample_nebbo_path)") launches the sample target. It
# gets the token the shell asked for at the Enter that launched it, activates its window with it
# (its own requests, from WAYLAND_DEBUG) and opens with the keyboard.
check_handoff() {
  local name=$1 x y w
  read -r x y w < <(desk_caption "${DESK}_handoff") || fail "no active caption"
  sample_active() {
    local shot at
    shot=$(desk_shot "${DESK}_handoff_after")
    at=$(caption_at "$shot") || return 1
    [[ "$at" != "$x $y $w" && "$(pixel "$shot" $((x + 3)) $((y + 3)))" != "$ACTIVE_CAPTION" ]]
  }
  desk_type 'handed over'
  desk_key Return
  wait_until 10 test -s "$E2E_WORK/sample.tokens" || fail "the sample nebbo was not started"
  local token
  token=$(head -n 1 "$E2E_WORK/sample.tokens")
  [[ -n "$token" && "$token" != unset ]] || fail "the sample nebbo got no activation token"
  wait_until 10 sample_active || fail "the sample nebbo did not get the keyboard"
  grep -Fq "xdg_activation_v1@" "$E2E_WORK/sample.err" &&
    grep -Eq "xdg_activation_v1@[0-9]+\.activate\(\"$token\", wl_surface@" "$E2E_WORK/sample.err" ||
    fail "the sample nebbo did not activate its window with its token"
  desk_key alt+F4
  wait_until 10 not sample_active || fail "the sample nebbo did not close"
  desk_key alt+F4
  expect_exit "$name"
}

# sample_nebbo_path: a PATH with, first, a nebbo that notes its activation token in
# $E2E_WORK/sample.tokens and runs the sample target built beside the shell, its Wayland requests
# in $E2E_WORK/sample.err.
sample_nebbo_path() {
  local dir="$E2E_WORK/sample-bin"
  mkdir -p "$dir"
  cat >"$dir/nebbo" <<SCRIPT
#!/bin/sh
echo "\${XDG_ACTIVATION_TOKEN-unset}" >>'$E2E_WORK/sample.tokens'
WAYLAND_DEBUG=client exec '$BIN_DIR/nebbo' "\$@" 2>>'$E2E_WORK/sample.err'
SCRIPT
  chmod 755 "$dir/nebbo"
  echo "$dir:$PATH"
}
