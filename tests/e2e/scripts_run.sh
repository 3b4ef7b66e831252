# scripts/run on a machine without a display: it runs the shell on a virtual X server of its own,
# says where the screenshot is, ends with status 0 and leaves no process behind (neither the
# shell nor its Xvfb). It runs the tree under test (the sanitized one in that pass).
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(cd "$BIN_DIR/.." && pwd)
mkdir -p "$E2E_WORK/home" "$E2E_WORK/settings"
mkdir -m 0700 "$E2E_WORK/runtime"

# In a session of its own, so that whatever it leaves running can be found by the session's id.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$E2E_WORK/home" XDG_CONFIG_HOME="$E2E_WORK/settings" \
  XDG_RUNTIME_DIR="$E2E_WORK/runtime" \
  setsid --wait bash -c 'echo $$ >"$1"; exec "$2/scripts/run" "$3"' run "$E2E_WORK/session" \
  "$source_dir" "$tree" >"$E2E_WORK/run.out" 2>"$E2E_WORK/run.err" || status=$?
((status == 0)) || fail "scripts/run ended with status $status: $(tail -n 5 "$E2E_WORK/run.err")"
grep -q '^No display here: ran the shell on a virtual X server (:[0-9]*)\.$' "$E2E_WORK/run.out" ||
  fail "no word of the virtual X server: $(cat "$E2E_WORK/run.out")"
shot=$(sed -n 's/^Screenshot of its window: //p' "$E2E_WORK/run.out")
[[ -s "$shot" ]] || fail "no screenshot at '$shot'"
left=$(pgrep -s "$(cat "$E2E_WORK/session")" -a || true)
[[ -z "$left" ]] || fail "scripts/run left these running: $left"

# An Xvfb that cannot start is said, and the run fails.
mkdir -p "$E2E_WORK/broken-bin"
printf '#!/bin/sh\necho "Fatal server error: no screens found" >&2\nexit 1\n' >"$E2E_WORK/broken-bin/Xvfb"
chmod 755 "$E2E_WORK/broken-bin/Xvfb"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$E2E_WORK/broken-bin:$PATH" HOME="$E2E_WORK/home" \
  XDG_CONFIG_HOME="$E2E_WORK/settings" XDG_RUNTIME_DIR="$E2E_WORK/runtime" \
  "$source_dir/scripts/run" "$tree" >"$E2E_WORK/broken.out" 2>"$E2E_WORK/broken.err" || status=$?
((status == 1)) || fail "status $status when Xvfb does not start"
grep -q '^Could not start the virtual X server (Xvfb): Fatal server error: no screens found$' \
  "$E2E_WORK/broken.err" || fail "not said clearly: $(tail -n 3 "$E2E_WORK/broken.err")"
echo PASS
