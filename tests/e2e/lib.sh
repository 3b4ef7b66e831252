# Shared helpers for the end-to-end tests: a private virtual X server with a window manager
# (openbox unless a test asks for another, or for none), programs started under it, xdotool input,
# screenshots, and cleanup of every process started here.
#
# A test script sources this file and calls `e2e_begin BIN_DIR`; everything it starts through
# these helpers is ended when the script exits, whether it passes or fails.

set -euo pipefail

# Under the sanitizer build, leaks inside system libraries are not ours to report.
SUPPRESSIONS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$SUPPRESSIONS_DIR/lsan.supp:print_suppressions=0}"
# LOST_DISPLAY_LSAN: an environment setting for a program whose X server the test takes away
# (`start_shell NAME "$LOST_DISPLAY_LSAN"`): what its broken connection leaves is not reported.
LOST_DISPLAY_LSAN="LSAN_OPTIONS=suppressions=$SUPPRESSIONS_DIR/lsan-lost-display.supp:print_suppressions=0"

E2E_PIDS=()
E2E_WORK=""
SANITIZER_REPORT='^==[0-9]+==(ERROR|WARNING): [A-Za-z]+Sanitizer|: runtime error: '

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() { echo "# $*" >&2; }

e2e_cleanup() {
  local status=$?
  local pid
  # Newest first, each ended before the next is asked: programs before the window manager, the
  # window manager before the X server, so no program sees its display vanish under it.
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${E2E_PIDS[i]}
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      running "$pid" || break
      sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # Under the sanitizer build, a report from any program here fails the test, also from one whose
  # status no check looks at.
  local reports
  if [[ $status -eq 0 && -n "$E2E_WORK" ]] &&
    reports=$(grep -lE "$SANITIZER_REPORT" "$E2E_WORK"/*.err 2>/dev/null); then
    echo "FAIL: a sanitizer reported a fault in: $(basename -a $reports | tr '\n' ' ')" >&2
    local report
    for report in $reports; do
      echo "---- $(basename "$report") (the report's start)" >&2
      grep -m 1 -A 30 -E "$SANITIZER_REPORT" "$report" >&2 || true
    done
    status=1
  fi
  if [[ $status -ne 0 && -n "$E2E_WORK" ]]; then
    local f
    for f in "$E2E_WORK"/*.out "$E2E_WORK"/*.err; do
      [[ -s "$f" ]] || continue
      echo "---- $(basename "$f") (last lines)" >&2
      grep -v '^motion ' "$f" | tail -n 25 >&2 || true
    done
  fi
  [[ -n "$E2E_WORK" ]] && rm -rf "$E2E_WORK"
  exit $status
}

# e2e_begin BIN_DIR: checks the tools, makes a scratch folder, installs the cleanup.
e2e_begin() {
  BIN_DIR=$(cd "$1" && pwd)
  SHOT_DIR="$BIN_DIR/../screenshots"
  mkdir -p "$SHOT_DIR"
  local tool
  for tool in Xvfb xdotool xwininfo xprop import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps test)"
  done
  # Windows at the desktop's scale only where a test asks for it.
  unset RIVERODUZU_SCALE GDK_SCALE
  E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
}

# running PID: the process exists and has not ended (an ended child stays a zombie until reaped).
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

# track PID: ends it at exit.
track() { E2E_PIDS+=("$1"); }

# wait_until TIMEOUT_SECONDS COMMAND...: retries COMMAND until it succeeds; false on timeout.
wait_until() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# start_x [--bare | --wm NAME]: a virtual screen on a free display number, managed by openbox, by
# the window manager NAME (start_window_manager), or, with --bare, by none (a test about what a
# program does on a bare server, which says so). Its size is E2E_SCREEN_SIZE (640x480 unless set),
# its depth E2E_SCREEN_DEPTH (24 unless set), and the lines of E2E_X_RESOURCES (none unless set)
# are its resources, as xrdb loads them at a desktop's login. X_PID is the server's process id.
# The server does not start afresh when its last client leaves (-noreset): a reset would drop the
# resources, and a client connecting meanwhile (the window manager, right after the first check
# that the server answers) would be refused.
# Display numbers are tried at random: other sessions on this machine may have servers whose lock
# files this one cannot see, and a server that finds its number taken ends at once.
start_x() {
  local display_file="$E2E_WORK/display" attempt number pid manager=openbox
  case "${1:-}" in
    "") ;;
    --bare) manager="" ;;
    --wm) manager=${2:?start_x --wm needs a window manager} ;;
    *) fail "start_x: unknown option $1" ;;
  esac
  for attempt in $(seq 20); do
    number=$((100 + RANDOM % 800))
    rm -f "$display_file"
    Xvfb ":$number" -displayfd 7 -screen 0 "${E2E_SCREEN_SIZE:-640x480}x${E2E_SCREEN_DEPTH:-24}" \
      -nolisten tcp -noreset \
      7>"$display_file" \
      2>"$E2E_WORK/xvfb.err" &
    pid=$!
    if wait_until 10 x_server_ready "$pid" "$display_file" && running "$pid" &&
      owns_abstract_socket "$pid" "$number"; then
      track "$pid"
      break
    fi
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
  done
  [[ -n "$pid" ]] || fail "Xvfb did not start: $(tail -n 3 "$E2E_WORK/xvfb.err")"
  X_PID=$pid
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
  wait_until 10 xwininfo -root || fail "X server $DISPLAY does not answer"
  running "$pid" || fail "Xvfb on $DISPLAY ended: $(tail -n 3 "$E2E_WORK/xvfb.err")"
  if [[ -n "${E2E_X_RESOURCES:-}" ]]; then
    command -v xrdb >/dev/null || fail "xrdb is not installed (scripts/deps test)"
    printf '%s\n' "$E2E_X_RESOURCES" | xrdb -merge - || fail "xrdb could not load the resources"
  fi
  [[ -n "$manager" ]] && start_window_manager "$manager"
  note "X server on $DISPLAY${manager:+, managed by $manager}"
}

# start_window_manager NAME: the one place that starts a window manager on $DISPLAY, with its
# settings in the test's folder, and waits until it manages windows:
#   openbox  as it comes;
#   mutter   GNOME's, in its X11 mode (focus-stealing prevention always on);
#   xfwm4    Xfce's, with prevent_focus_stealing on and its compositor off.
# mutter and xfwm4 get a session bus of their own (xfwm4 keeps its settings in xfconfd on it);
# the test's programs do not see it.
start_window_manager() {
  local config="$E2E_WORK/wm-config"
  mkdir -p "$config"
  local desktop_env=(XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$config/data"
    XDG_CACHE_HOME="$config/cache" NO_AT_BRIDGE=1 GTK_A11Y=none)
  command -v "$1" >/dev/null || fail "$1 is not installed (scripts/deps test)"
  case $1 in
    openbox)
      env "${desktop_env[@]}" openbox --sm-disable >"$E2E_WORK/openbox.out" 2>&1 &
      ;;
    mutter)
      start_private_bus
      env "${desktop_env[@]}" DBUS_SESSION_BUS_ADDRESS="$PRIVATE_BUS" mutter --x11 --replace \
        >"$E2E_WORK/mutter.out" 2>&1 &
      ;;
    xfwm4)
      start_private_bus
      env "${desktop_env[@]}" DBUS_SESSION_BUS_ADDRESS="$PRIVATE_BUS" \
        xfconf-query -c xfwm4 -p /general/prevent_focus_stealing -n -t bool -s true ||
        fail "xfwm4's focus-stealing prevention could not be set"
      env "${desktop_env[@]}" DBUS_SESSION_BUS_ADDRESS="$PRIVATE_BUS" xfwm4 --compositor=off \
        >"$E2E_WORK/xfwm4.out" 2>&1 &
      ;;
    *) fail "start_window_manager: no recipe for $1" ;;
  esac
  local manager_pid=$!
  track "$manager_pid"
  local ready=has_window_manager
  # xfwm4 publishes no client list before it has clients; it has taken the redirection of the
  # root window by the time it names itself, and frames the windows already there at its start.
  [[ $1 == xfwm4 ]] && ready=names_window_manager
  wait_until 20 started_or_ended "$manager_pid" "$ready"
  if ! running "$manager_pid" || ! "$ready"; then
    running "${X_PID:-0}" || fail "Xvfb on $DISPLAY ended before $1 could start"
    fail "$1 did not start: $(tail -n 3 "$E2E_WORK/$1.out")"
  fi
}

# started_or_ended PID CHECK: the process has ended, or CHECK holds.
started_or_ended() { ! running "$1" || "$2"; }

# start_private_bus: a session bus for one program (a window manager) that the test's own programs
# do not use, its address in PRIVATE_BUS (not exported); ended with the test.
start_private_bus() {
  local address_file
  address_file=$(mktemp "$E2E_WORK/bus.XXXXXX")
  dbus-daemon --session --nofork --nopidfile --print-address=9 9>"$address_file" \
    2>>"$E2E_WORK/private-bus.err" &
  track $!
  wait_until 10 test -s "$address_file" || fail "a session bus did not start"
  PRIVATE_BUS=$(head -n 1 "$address_file")
}

# owns_abstract_socket PID NUMBER: the server listens on the display's abstract socket, by which
# a program with a /tmp of its own reaches it. Another session's server may hold that socket, its
# lock file in a /tmp this one cannot see; ours then listens on its file socket alone.
owns_abstract_socket() {
  local inode fd
  inode=$(awk -v name="@/tmp/.X11-unix/X$2" '$4 == "00010000" && $8 == name { print $7; exit }' \
    /proc/net/unix)
  [[ -n "$inode" ]] || return 1
  for fd in /proc/"$1"/fd/*; do
    [[ "$(readlink "$fd" 2>/dev/null)" == "socket:[$inode]" ]] && return 0
  done
  return 1
}

# x_server_ready PID FILE: the server has said it is ready, or has ended.
x_server_ready() { test -s "$2" || ! running "$1"; }

# openbox names itself on the root window before it takes windows in: a window mapped in between
# is never managed. The client list it publishes once it has looked at the windows already there
# says that it is ready.
has_window_manager() {
  names_window_manager && xprop -root _NET_CLIENT_LIST | grep -qv 'not found'
}
names_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# start_probe NAME [ARGS...]: runs x11-probe with its output in $E2E_WORK/NAME.out and its
# standard input from a pipe that `send NAME LINE` writes to.
start_probe() {
  local name=$1
  shift
  local fifo="$E2E_WORK/$name.in"
  mkfifo "$fifo"
  local fd
  exec {fd}<>"$fifo"
  eval "E2E_FIFO_$name=$fd"
  # As a desktop launcher starts it, with every signal at its default: a script's background job
  # would start with SIGINT ignored, which the program keeps.
  env --default-signal "$BIN_DIR/x11-probe" "$@" <"$fifo" >"$E2E_WORK/$name.out" \
    2>"$E2E_WORK/$name.err" &
  local pid=$!
  track "$pid"
  eval "PID_$name=$pid"
}

send() {
  local var="E2E_FIFO_$1"
  printf '%s\n' "$2" >&"${!var}"
}

output_of() { echo "$E2E_WORK/$1.out"; }

# find_window TITLE: the X window id of the visible window with exactly this title. Asked again
# until it is there: xdotool ends on an X error, as when a window manager reparents a window
# while xdotool walks the tree.
find_window() {
  local id="" deadline=$((SECONDS + 10))
  until id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [[ -n "$id" ]]; do
    ((SECONDS < deadline)) || fail "no window titled '$1' appeared"
    sleep 0.05
  done
  echo "$id"
}

# wait_line NAME REGEX [TIMEOUT]: waits until the program's output has a line matching REGEX.
wait_line() {
  wait_until "${3:-10}" grep -Eq -- "$2" "$(output_of "$1")" ||
    fail "$1 never printed a line matching: $2"
}

has_line() { grep -Eq -- "$2" "$(output_of "$1")"; }
count_lines() { grep -Ec -- "$2" "$(output_of "$1")" || true; }

# settle NAME: presses F12 and waits until the program has seen it released, so every input sent
# before has been handled.
SETTLE_COUNT=0
settle() {
  SETTLE_COUNT=$((SETTLE_COUNT + 1))
  xdotool key F12
  wait_until 10 has_count "$1" '^key_up .*vk=0x7B ' "$SETTLE_COUNT" ||
    fail "$1 did not see the F12 that ends an input step"
}

# has_count NAME REGEX N: the output has at least N lines matching REGEX.
has_count() { (($(count_lines "$1" "$2") >= $3)); }

# typed_text NAME: the characters of all `text` events so far, joined.
typed_text() {
  local cp out=""
  for cp in $(grep -E '^text ' "$(output_of "$1")" | sed -E 's/.* cp=U\+([0-9A-F]+) .*/\1/'); do
    out+=$(printf "\\U$(printf %08X "0x$cp")")
  done
  printf '%s' "$out"
}

# screenshot NAME: the whole screen as $SHOT_DIR/NAME.png; prints the file name.
screenshot() {
  local file="$SHOT_DIR/$1.png"
  import -window root "$file"
  echo "$file"
}

# pixel FILE X Y: the colour at a point of a screenshot, as #RRGGBB.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -Eo '#[0-9A-F]{6}' | head -n 1
}

# colour_near COLOUR EXPECTED: each channel of COLOUR (#RRGGBB) within 8 of EXPECTED's: what a
# screen of fewer bits per channel can show of it.
colour_near() {
  local i a b
  for i in 1 3 5; do
    a=$((16#${1:i:2}))
    b=$((16#${2:i:2}))
    ((a - b <= 8 && b - a <= 8)) || return 1
  done
}

# screen_pixel_is X Y COLOUR: the screen shows COLOUR (#RRGGBB) at the point now.
screen_pixel_is() {
  local file="$E2E_WORK/screen.png"
  import -window root "$file" && [[ "$(pixel "$file" "$1" "$2")" == "$3" ]]
}

# window_geometry ID: "X Y WIDTH HEIGHT" of a window on the screen.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# has_geometry ID "X Y WIDTH HEIGHT": the window is there with that size now.
has_geometry() { [[ "$(window_geometry "$1")" == "$2" ]]; }

# centre_of ID: "X Y" of the window's middle on the screen.
centre_of() {
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  echo "$((x + w / 2)) $((y + h / 2))"
}

# has_state ID STATE: the window's _NET_WM_STATE holds _NET_WM_STATE_<STATE>.
has_state() { xprop -id "$1" _NET_WM_STATE | grep -q "_NET_WM_STATE_$2\b"; }

# finer_pixels FILE: how many pixels of a picture at scale 2 differ from its 2 x 2 blocks' first.
finer_pixels() {
  convert "$1" -sample 50% -sample 200% "$E2E_WORK/blocks.png"
  compare -metric AE "$1" "$E2E_WORK/blocks.png" null: 2>&1 || true
}

# wait_exit PID [TIMEOUT]: waits for the process to end and sets EXIT_STATUS to its status.
wait_exit() {
  wait_until "${2:-10}" not running "$1" || fail "process $1 did not end"
  EXIT_STATUS=0
  wait "$1" || EXIT_STATUS=$?
}

not() { ! "$@"; }
