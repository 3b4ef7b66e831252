# Helpers for tests through a real input method: IBus on a private session bus, with a private
# home, configuration and runtime folder, so that nothing is written outside the test's folder.
# The bus starts no service but dconf (where IBus keeps its settings): no portal, no
# accessibility bus. Source after shell_lib.sh.

# start_ibus ENGINE: the IBus daemon with its XIM server and its panel (which shows the preedit),
# ENGINE preloaded and selected; XMODIFIERS then names it for the programs started afterwards.
start_ibus() {
  local engine=$1 dir="$E2E_WORK/ibus"
  mkdir -p "$dir/home" "$dir/config" "$dir/services"
  mkdir -m 0700 "$dir/runtime"
  cp /usr/share/dbus-1/services/ca.desrt.dconf.service "$dir/services/"
  cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir/runtime</listen>
  <servicedir>$dir/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  cat >"$dir/run.sh" <<SCRIPT
echo \$\$ >'$dir/session.pid'
gsettings set org.freedesktop.ibus.general preload-engines "['$engine']"
gsettings set org.freedesktop.ibus.engine.hangul initial-input-mode 'hangul'
ibus-daemon --xim --panel=disable --replace >'$dir/daemon.out' 2>&1 &
echo \$! >'$dir/daemon.pid'
/usr/libexec/ibus-ui-gtk3 >'$dir/panel.out' 2>&1 &
echo \$! >'$dir/panel.pid'
wait
SCRIPT
  IBUS_ENV=(env HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime"
    PATH=/usr/sbin:/usr/bin:/sbin:/bin NO_AT_BRIDGE=1 GTK_USE_PORTAL=0)
  # The session ends by itself once its script has: its bus then goes too.
  "${IBUS_ENV[@]}" dbus-run-session --config-file="$dir/bus.conf" -- bash "$dir/run.sh" \
    >"$dir/session.out" 2>&1 &
  wait_until 10 test -s "$dir/panel.pid" || fail "IBus did not start: $(cat "$dir/session.out")"
  IBUS_BUS=$(ibus_bus_address "$dir")
  # The cleanup sees the script's own status.
  trap 'ibus_status=$?; set +e; end_ibus_session; (exit $ibus_status); e2e_cleanup' EXIT
  track "$(cat "$dir/session.pid")"
  track "$(cat "$dir/daemon.pid")"
  track "$(cat "$dir/panel.pid")"
  IBUS_ENV+=(DBUS_SESSION_BUS_ADDRESS="$IBUS_BUS")
  command -v gdbus >/dev/null || fail "gdbus is not installed (scripts/deps test)"
  wait_until 20 ibus_has_engine "$engine" || fail "IBus did not take the engine $engine"
  IBUS_ADDRESS=$(timeout 5 "${IBUS_ENV[@]}" ibus address) || fail "IBus did not say its address"
  # A program that opens the input method before the XIM server has said it is there waits for it.
  wait_until 10 ibus_xim_server_listed || fail "IBus's XIM server did not appear on the display"
  export XMODIFIERS=@im=ibus
}

# ibus_focused_context: the input context that IBus's daemon has the keyboard in, an object path.
ibus_focused_context() {
  timeout 5 gdbus call --address "$IBUS_ADDRESS" --dest org.freedesktop.IBus \
    --object-path /org/freedesktop/IBus --method org.freedesktop.DBus.Properties.Get \
    org.freedesktop.IBus CurrentInputContext 2>/dev/null
}
focused_context_is_not() { [[ "$(ibus_focused_context)" != "$1" ]]; }

# start_shell_with_input_method NAME: start_shell, then waits until IBus's daemon has the
# keyboard in the shell's own input context: the shell opened the input method after its first
# frame, and the daemon made and focused its context (keys typed before would pass it by).
start_shell_with_input_method() {
  local before
  before=$(ibus_focused_context)
  start_shell "$1"
  local win="WIN_$1"
  focus "${!win}"
  wait_until 10 focused_context_is_not "$before" ||
    fail "the shell $1 has no input context of IBus with the keyboard"
}

# ibus_xim_server_listed: the display's list of XIM servers holds IBus's.
ibus_xim_server_listed() { xprop -root XIM_SERVERS 2>/dev/null | grep -qF '@server=ibus'; }

# end_ibus_session: every process that carries the test's private bus address (the daemon's
# helpers, the services the bus started) ends too, by its id, before the tracked ones.
end_ibus_session() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    { tr '\0' '\n' <"$environ"; } 2>/dev/null |
      grep -qxF -e "DBUS_SESSION_BUS_ADDRESS=$IBUS_BUS" -e "DBUS_STARTER_ADDRESS=$IBUS_BUS" &&
      track "$pid"
  done
}

# The session bus of the daemon, from its environment.
ibus_bus_address() {
  tr '\0' '\n' <"/proc/$(cat "$1/daemon.pid")/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p'
}

# `ibus engine NAME` may fail even when it worked: the current engine is asked afterwards.
ibus_has_engine() {
  timeout 5 "${IBUS_ENV[@]}" ibus engine "$1" >/dev/null 2>&1 || true
  [[ "$(timeout 5 "${IBUS_ENV[@]}" ibus engine 2>/dev/null)" == "$1" ]]
}
