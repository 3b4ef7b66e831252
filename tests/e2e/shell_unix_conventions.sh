# What a long-lived desktop program owes the Unix around it: a signal ignored at its start stays
# ignored (nohup, a script's background job), a reader that went away does not end it, closed
# standard descriptors are not taken over by its connections, and the programs it starts get the
# user's environment as the shell got it, less the startup-notification variables of the shell's own
# start (the child gets the ID of its own launch).
source "$(dirname "$0")/shell_lib.sh"
private_tmp_begin "$1"  # the unusable runtime directories below fall back to /tmp
launched=0

# launch_and_close NAME COMMAND: COMMAND is launched and confirmed, then the window closes
# with status 0 and the command is saved.
launch_and_close() {
  local win="WIN_$1"
  focus "${!win}"
  type_text "$2"
  xdotool key Return
  wait_launches "$((++launched))"
  expect_launch "$launched" "$2"
  wait_listed "${!win}"
  close_shell "$1"
  expect_setting MRUCommands Cmd0 "$2"
}

# ---- a hang-up and an interrupt ignored at the start stay ignored
start_shell nohup bash -c 'trap "" HUP INT; exec "$0"'
kill -HUP "$PID_nohup"
kill -INT "$PID_nohup"
sleep 0.5
running "$PID_nohup" || fail "SIGHUP or SIGINT ended a shell that was started ignoring them"
launch_and_close nohup "after a hang-up"

# ---- standard error into a pipe whose reader has gone: the first line said costs nothing
start_shell broken_pipe "${PRIVATE_TMP[@]}" env XDG_RUNTIME_DIR=/proc bash -c \
  'exec 2> >(exec true); sleep 0.3; exec "$0"'
sleep 0.5
running "$PID_broken_pipe" || fail "a write to a closed pipe ended the shell"
launch_and_close broken_pipe "with a broken pipe"

# ---- started with 0, 1 and 2 closed: each is /dev/null, so no line said reaches a connection
start_shell closed "${PRIVATE_TMP[@]}" env XDG_RUNTIME_DIR=/proc bash -c 'exec 0<&- 1>&- 2>&-; exec "$0"'
for fd in 0 1 2; do
  target=$(readlink "/proc/$PID_closed/fd/$fd" || true)
  [[ "$target" == /dev/null ]] || fail "descriptor $fd is '$target', not /dev/null"
done
launch_and_close closed "with closed descriptors"

# ---- the environment a started program gets
bin_env="$E2E_WORK/env-bin"
mkdir -p "$bin_env"
cat >"$bin_env/nebbo" <<SCRIPT
#!/bin/sh
cat /proc/\$\$/environ >'$E2E_WORK/child.environ'
# Read by the shell itself: a command it started would see the shell's mask while it is blocked
# for the fork.
while read -r field mask; do
  case \$field in SigBlk:|SigIgn:) echo "\$field \$mask" ;; esac
done </proc/\$\$/status >'$E2E_WORK/child.signals'
printf '%s\n' "\$#" "\${1-}" >>'$RECORD_FILE'
'$BIN_DIR/nebbo-report' 32; echo \$? >>'$REPORTS_FILE'
SCRIPT
chmod 755 "$bin_env/nebbo"
given=(
  "DISPLAY=$DISPLAY" "HOME=$E2E_WORK" "PATH=$bin_env:/usr/bin:/bin"
  "XDG_CONFIG_HOME=$XDG_CONFIG_HOME" "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" "LANG=C.UTF-8"
  "ODD=a b=c" "EMPTY="
)
# Started ignoring SIGHUP and SIGINT (and ignoring SIGPIPE itself), the shell still starts its
# children with every signal at its default and none blocked.
start_shell environment bash -c 'trap "" HUP INT; exec "$0" "$@"' env -i "${given[@]}" \
  DESKTOP_STARTUP_ID=launcher-42_TIME0 XDG_ACTIVATION_TOKEN=token-42
launch_and_close environment "the environment"
# The launcher's ID and token are the shell's own; the child has an ID of its own launch instead.
printf '%s\n' "${given[@]}" | sort >"$E2E_WORK/expected.environ"
tr '\0' '\n' <"$E2E_WORK/child.environ" | grep -v '^DESKTOP_STARTUP_ID=' | sort \
  >"$E2E_WORK/child.sorted"
diff "$E2E_WORK/expected.environ" "$E2E_WORK/child.sorted" >"$E2E_WORK/environ.diff" ||
  fail "the child's environment differs from the shell's at its start: $(cat "$E2E_WORK/environ.diff")"
child_id=$(tr '\0' '\n' <"$E2E_WORK/child.environ" | sed -n 's/^DESKTOP_STARTUP_ID=//p')
[[ $child_id == riveroduzu-"$PID_environment"-1-* ]] ||
  fail "the child's DESKTOP_STARTUP_ID is '$child_id', not that of its own launch"
# Signals 1 to 31 (glibc's posix_spawn leaves its own two internal signals, 32 and 33, ignored in
# every child, which the C library there installs afresh).
while read -r field mask; do
  (((16#$mask & 0x7fffffff) == 0)) || fail "the child started with $field $mask"
done <"$E2E_WORK/child.signals"
echo PASS
