# Helpers for the end-to-end tests of the shell itself: a private settings folder and runtime
# folder, a recording `nebbo` first on PATH, copies of build/bin/riveroduzu started under the
# virtual X server, and what a person sees of them from outside.
#
# A test sources this file and calls `shell_begin BIN_DIR [--bare | --wm NAME]`.

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SHELL_TITLE="Nebbo Shell"
MESSAGE_TITLE="RiverOduzu"

# shell_begin BIN_DIR [--bare | --wm NAME]: the scratch folders, the recording nebbo and the X
# server with its window manager (openbox unless told; none with --bare): see start_x.
shell_begin() {
  shell_folders "$1"
  start_x "${@:2}"
}

# shell_folders BIN_DIR: the scratch folders and the recording nebbo, without a display.
shell_folders() {
  e2e_begin "$1"
  export XDG_CONFIG_HOME="$E2E_WORK/settings"
  export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
  mkdir -p "$XDG_CONFIG_HOME"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  SETTINGS_FILE="$XDG_CONFIG_HOME/nebbo.ini"
  RECORD_FILE="$E2E_WORK/nebbo.record"
  REPORTS_FILE="$E2E_WORK/nebbo.reports"
  : >"$RECORD_FILE"
  : >"$REPORTS_FILE"
  make_recording_nebbo "$E2E_WORK/recording-bin"
  export PATH="$E2E_WORK/recording-bin:$PATH"
}

# start_session_bus: a session bus of this test's own, in DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  local address_file="$E2E_WORK/session-bus"
  dbus-daemon --session --nofork --nopidfile --print-address=9 9>"$address_file" \
    2>"$E2E_WORK/session-bus.err" &
  track $!
  wait_until 10 test -s "$address_file" || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
  export DBUS_SESSION_BUS_ADDRESS
}

# make_recording_nebbo DIR: a `nebbo` in DIR that appends its argument count and its first
# argument (two lines per start) to $RECORD_FILE, the start time in nanoseconds to
# $RECORD_FILE.times and its DESKTOP_STARTUP_ID ("unset" when none) to $RECORD_FILE.ids, then
# reports a good start and notes the reporter's exit status in $REPORTS_FILE (and what it said in
# nebbo-report.err).
make_recording_nebbo() {
  mkdir -p "$1"
  cat >"$1/nebbo" <<EOF
#!/usr/bin/env bash
started=\${EPOCHREALTIME/[.,]/}000
printf '%s\n' "\$#" "\${1-}" >>'$RECORD_FILE'
echo "\$started" >>'$RECORD_FILE.times'
echo "\${DESKTOP_STARTUP_ID-unset}" >>'$RECORD_FILE.ids'
echo "\${XDG_ACTIVATION_TOKEN-unset}" >>'$RECORD_FILE.tokens'
status=0
'$BIN_DIR/nebbo-report' 32 2>>'$E2E_WORK/nebbo-report.err' || status=\$?
echo "\$status" >>'$REPORTS_FILE'
EOF
  chmod 755 "$1/nebbo"
}

# spawn_shell NAME [WRAPPER...]: starts a copy of the shell in the background, its output in
# $E2E_WORK/NAME.out and .err and its process id in PID_NAME, without waiting for its window.
spawn_shell() {
  local name=$1
  shift
  # Every signal at its default, as a desktop launcher starts it (a script's background job would
  # start with SIGINT ignored, which the shell keeps).
  env --default-signal "$@" "$BIN_DIR/riveroduzu" >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err" &
  local pid=$!
  track "$pid"
  eval "PID_$name=$pid"
}

# start_shell NAME [WRAPPER...]: a copy of the shell, its output in $E2E_WORK/NAME.out and .err,
# its process id in PID_NAME and its window in WIN_NAME. A WRAPPER command, given, runs first and
# ends with `exec "$0"`: it starts the shell in its own process (so PID_NAME stays the shell's).
start_shell() {
  local name=$1
  spawn_shell "$@"
  local pid_var="PID_$name" id
  id=$(window_of_process "${!pid_var}" "$SHELL_TITLE") ||
    fail "the shell $name showed no window$(running "$X_PID" || echo ' (the X server has ended)')"
  eval "WIN_$name=$id"
}

# PRIVATE_TMP: a start_shell wrapper that gives the shell (and the programs it starts) a /tmp of
# its own, a fresh tmpfs in a mount namespace of its own, so that /tmp/win16-<uid> is the test's
# alone; the commands in $TMP_SETUP, when set, run there first. The X server stays outside: the
# shell reaches it through its abstract socket, or its file socket (the server's folder of
# sockets is put back over the fresh /tmp). The test's own folder must then lie outside /tmp
# (private_tmp_begin). Needs the right to mount (root).
# When the build tree itself lies below /tmp (a checkout in /tmp), the folder right below /tmp
# that holds it ($PRIVATE_TMP_KEEP) is put back over the fresh /tmp, opened before /tmp is covered
# and bound from that descriptor.
PRIVATE_TMP=(unshare --mount --propagation private bash -c '
  top=""
  if [[ ${PRIVATE_TMP_KEEP:-} == /tmp/?* ]]; then
    rest=${PRIVATE_TMP_KEEP#/tmp/}
    top=/tmp/${rest%%/*}
    exec 9<"$top" || exit 1
  fi
  exec 8</tmp/.X11-unix || exit 1
  mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 1
  if [[ -n $top ]]; then
    mkdir -p "$top" && mount --no-canonicalize --bind /proc/self/fd/9 "$top" || exit 1
    exec 9<&-
  fi
  mkdir /tmp/.X11-unix && mount --no-canonicalize --bind /proc/self/fd/8 /tmp/.X11-unix || exit 1
  exec 8<&-
  eval "${TMP_SETUP:-}" && exec "$0" "$@"')

# private_tmp_begin BIN_DIR [--bare | --wm NAME]: as shell_begin, with the test's folder in the
# build tree instead of /tmp, where a private /tmp would hide it. Skips the test (status 77, which
# CTest counts as skipped) where this user may not make a mount namespace; fails where root cannot.
private_tmp_begin() {
  local why
  if ! why=$(unshare --mount --propagation private true 2>&1); then
    if (($(id -u) != 0)); then
      echo "SKIP: needs the right to make a mount namespace of its own (root)"
      exit 77
    fi
    fail "no mount namespace of its own: $why"
  fi
  TMPDIR=$(cd "$1/.." && pwd)
  PRIVATE_TMP_KEEP=$TMPDIR
  export TMPDIR PRIVATE_TMP_KEEP
  shell_begin "$@"
}

# window_of_process PID TITLE: the visible window with exactly this title of that process.
# Asked again until it is there: xdotool ends on an X error, as when another program (an input
# method's panel, a window manager) destroys a window while xdotool walks the tree.
window_of_process() {
  local id="" deadline=$((SECONDS + 10))
  until id=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null |
    head -n 1) && [[ -n "$id" ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
  echo "$id"
}

# visible_window TITLE: the id of a visible window with exactly this title, or false now.
visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }

# wait_window TITLE: waits until a window with exactly this title is shown; prints its id.
wait_window() {
  local id=""
  local deadline=$((SECONDS + 10))
  until id=$(visible_window "$1"); do
    ((SECONDS < deadline)) || fail "no window titled '$1' appeared"
    sleep 0.05
  done
  echo "$id"
}

# wait_message_box NAME: waits until the shell NAME shows a message box (titled
# $MESSAGE_TITLE); prints its id, or is false after 10 seconds.
wait_message_box() {
  local pid="PID_$1" id
  id=$(window_of_process "${!pid}" "$MESSAGE_TITLE")
  [[ -n "$id" ]] && echo "$id"
}

# wait_gone TITLE: waits until no window with exactly this title is shown.
wait_gone() { wait_until 10 not visible_window "$1" || fail "the window '$1' stayed open"; }

# focus WINDOW: gives the keyboard to a window and waits until the X server says it has it.
focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  wait_until 10 has_focus "$1" || fail "window $1 did not take the focus"
}
has_focus() { [[ "$(xdotool getwindowfocus)" == "$1" ]]; }
active_is() { [[ "$(xdotool getactivewindow)" == "$1" ]]; }

# type_text TEXT: types TEXT as a person would.
type_text() { xdotool type --delay 15 -- "$1"; }

# launches: how many times nebbo was started so far.
launches() { echo $(($(wc -l <"$RECORD_FILE") / 2)); }

# wait_launches N: waits until nebbo was started N times and each start's report went out.
wait_launches() {
  wait_until 10 launched_at_least "$1" || fail "nebbo was started $(launches) times, not $1"
  wait_until 10 reported_at_least "$1" || fail "nebbo's report did not finish"
}
launched_at_least() { (($(launches) >= $1)); }
reported_at_least() { (($(wc -l <"$REPORTS_FILE") >= $1)); }

# launch_argv N: "COUNT|ARGUMENT" of the Nth start (counted from 1).
launch_argv() {
  local count argument
  count=$(sed -n "$((2 * $1 - 1))p" "$RECORD_FILE")
  argument=$(sed -n "$((2 * $1))p" "$RECORD_FILE")
  printf '%s|%s' "$count" "$argument"
}

# expect_launch N ARGUMENT: the Nth start got exactly one argument, ARGUMENT, and its report
# reached a window.
expect_launch() {
  [[ "$(launch_argv "$1")" == "1|$2" ]] ||
    fail "start $1 of nebbo got '$(launch_argv "$1")', expected '1|$2'"
  [[ "$(sed -n "$1p" "$REPORTS_FILE")" == 0 ]] || fail "start $1's report reached no window"
}

# confirm_in NAME TEXT: TEXT typed into the shell NAME and started, as the next launch; waits
# until its report has put it into the list.
confirm_in() {
  local win="WIN_$1" count
  count=$(($(launches) + 1))
  focus "${!win}"
  type_text "$2"
  xdotool key Return
  wait_launches "$count"
  expect_launch "$count" "$2"
  wait_listed "${!win}"
}

# settings_value SECTION KEY: the value of KEY in [SECTION] of the settings file as its bytes
# stand (the first such key); false when absent.
settings_value() {
  awk -v section="[$1]" -v key="$2" '
    /^\[/ { inside = (tolower($0) == tolower(section)); next }
    inside && index($0, "=") { name = substr($0, 1, index($0, "=") - 1)
      if (tolower(name) == tolower(key)) { print substr($0, index($0, "=") + 1); found = 1; exit } }
    END { exit !found }' "$SETTINGS_FILE" 2>/dev/null
}

# expect_setting SECTION KEY VALUE: the settings file holds KEY=VALUE in [SECTION].
expect_setting() {
  local value
  value=$(settings_value "$1" "$2") || fail "the settings file has no $2 in [$1]: $(settings_dump)"
  [[ "$value" == "$3" ]] || fail "[$1] $2 is '$value', expected '$3'"
}

settings_dump() { cat -A "$SETTINGS_FILE" 2>/dev/null || echo "(no file)"; }

# close_shell NAME: Alt+F4 to the shell's window, then waits for it to end with status 0.
close_shell() {
  local win="WIN_$1" pid="PID_$1"
  focus "${!win}"
  xdotool key alt+F4
  expect_exit "$1"
}

# expect_exit NAME: the shell ends by itself, with status 0 (its window ran and closed).
expect_exit() {
  local pid="PID_$1"
  wait_exit "${!pid}" 15
  ((EXIT_STATUS == 0)) || fail "the shell $1 ended with status $EXIT_STATUS, expected 0"
}

# shot NAME: a screenshot of the whole screen in the screenshots folder; prints its file.
shot() { screenshot "$1"; }

# window_shot WINDOW NAME: a screenshot of one window; prints its file.
window_shot() {
  local file="$SHOT_DIR/$2.png"
  import -window "$1" "$file"
  echo "$file"
}

# region_has_colour FILE X Y WIDTH HEIGHT COLOUR: some pixel of that part of a screenshot has
# COLOUR (#RRGGBB).
region_has_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 -format %c histogram:info:- | grep -qi "$6"
}

# screen_shows_colour SHOT X Y WIDTH HEIGHT COLOUR: a new screenshot SHOT (in the screenshots
# folder) has COLOUR somewhere in that part of the screen.
screen_shows_colour() {
  local file
  file=$(shot "$1")
  shift
  region_has_colour "$file" "$@"
}

# dropped_list_shows_item WINDOW: the shell's drop-down list, opened below its command box,
# shows a selected (highlighted) item. The list is opened anew for each look.
dropped_list_shows_item() {
  local x y w h file="$E2E_WORK/list.png"
  read -r x y w h < <(window_geometry "$1")
  xdotool key alt+Down
  import -window root "$file"
  xdotool key Escape
  # Below the command box: the box itself ends about 50 pixels below the window's top.
  region_has_colour "$file" "$x" $((y + 52)) $((w - 40)) 100 '#000080'
}

# wait_listed WINDOW: waits until the drop-down list shows the confirmed command.
wait_listed() {
  wait_until 10 dropped_list_shows_item "$1" || fail "the drop-down list never showed an item"
}

# drag_caption WINDOW DX DY [STEPS [PAUSE]]: drags the window by its caption, as a person does with
# the mouse, in STEPS equal moves (default 10), PAUSE seconds apart (default none).
drag_caption() {
  local x y w h step steps=${4:-10} pause=${5:-0}
  read -r x y w h < <(window_geometry "$1")
  # A real motion after the warp, as a hand would make it.
  xdotool mousemove $((x + w / 2 - 1)) $((y + 8))
  xdotool mousemove_relative 1 0
  xdotool mousedown 1
  for ((step = 0; step < steps; step++)); do
    xdotool mousemove_relative -- $(($2 / steps)) $(($3 / steps))
    sleep "$pause"
  done
  xdotool mouseup 1
}

# wait_at WINDOW X Y: waits until the window's top left corner is at X, Y on the screen.
wait_at() {
  wait_until 10 at_position "$@" ||
    fail "window $1 is at $(window_geometry "$1" | cut -d' ' -f1,2), not at $2 $3"
}
at_position() { [[ "$(window_geometry "$1" | cut -d' ' -f1,2)" == "$2 $3" ]]; }

# start_two_copies: copies "left" and "right" of the shell, side by side: the right one dragged
# clear of the left one.
start_two_copies() {
  local x w
  start_shell left
  start_shell right
  read -r x _ w _ < <(window_geometry "$WIN_left")
  drag_caption "$WIN_right" 300 0 30
  wait_until 10 left_edge_at_least "$WIN_right" $((x + w)) ||
    fail "the right copy was not dragged clear of the left one"
}

# left_edge_at_least WINDOW X: the window's left edge is at X or further right.
left_edge_at_least() { (($(window_geometry "$1" | cut -d' ' -f1) >= $2)); }

# open_system_menu WINDOW: a click on the window's system-menu box (its top left corner).
open_system_menu() {
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  xdotool mousemove $((x + 7)) $((y + 8))
  xdotool mousemove_relative 1 0
  xdotool click 1
}

# visible_window_id ID: the window is mapped and viewable now.
visible_window_id() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
