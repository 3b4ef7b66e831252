# An input method that stops answering (its daemon stopped, as a hung or swapped-out IBus would
# be) never holds the shell: keys still reach it, and SIGTERM ends it at once with its list
# written, without waiting on the input method to let go of its contexts.
source "$(dirname "$0")/shell_lib.sh"
source "$(dirname "$0")/ime_lib.sh"
shell_begin "$1"
export LC_ALL=C.UTF-8
start_ibus hangul

start_shell_with_input_method main
focus "$WIN_main"
printf '[MRUCommands]\nCmd0=kept\n' >"$SETTINGS_FILE"
daemon=$(cat "$E2E_WORK/ibus/daemon.pid")
kill -STOP "$daemon"
# Continued at the end, whatever happens, so that the cleanup can end it.
trap 'ibus_status=$?; kill -CONT '"$daemon"' 2>/dev/null; set +e; end_ibus_session; (exit $ibus_status); e2e_cleanup' EXIT
xdotool type --delay 100 gk
kill -TERM "$PID_main"
expect_exit main
expect_setting MRUCommands Cmd0 'kept'
echo PASS
