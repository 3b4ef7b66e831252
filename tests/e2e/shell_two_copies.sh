# Two copies of the shell run side by side, each starting nebbo with its own command. A report
# goes to every window, but only the copy with a launch waiting records it; at its close each
# copy puts its own commands before the list as the file holds it then, so whichever closes
# first, the file ends up with both copies' commands, newest first.
source "$(dirname "$0")/shell_lib.sh"
shell_begin "$1"

# expect_list COMMAND...: the stored list is exactly these commands, in this order.
expect_list() {
  local stored expected
  stored=$(grep -i '^cmd[0-9]*=' "$SETTINGS_FILE" | tr '\n' ' ')
  expected=$(i=0; for c in "$@"; do printf 'Cmd%d=%s ' "$i" "$c"; i=$((i + 1)); done)
  [[ "$stored" == "$expected" ]] || fail "the list is '$stored', expected '$expected'"
}

start_two_copies
confirm_in left alpha
confirm_in right beta
shot shell_two_copies >/dev/null
close_shell left
expect_list alpha
close_shell right
expect_list beta alpha

# The other order: the right copy closes first.
start_two_copies
confirm_in right gamma
confirm_in left delta
close_shell right
expect_list gamma beta alpha
close_shell left
expect_list delta gamma beta alpha
echo PASS
