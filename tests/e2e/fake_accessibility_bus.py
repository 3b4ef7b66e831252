#!/usr/bin/python3
"""A stand-in for at-spi2-core's org.a11y.Bus on the test's session bus, which misbehaves as told.

  fake_accessibility_bus.py serve IS_ENABLED ADDRESS   owns org.a11y.Bus; its org.a11y.Status
        says IsEnabled = IS_ENABLED (true|false); GetAddress answers ADDRESS, or never answers
        when ADDRESS is "silent". Prints "ready", then "asked MEMBER" for each call; on SIGUSR1
        it gives up the name and takes it again, so that the bus announces a new owner.
  fake_accessibility_bus.py spoof PID      from a connection that owns nothing, sends the program
        with process id PID the status signal PropertiesChanged(IsEnabled = true), as only the
        owner of org.a11y.Bus may; prints "sent".
"""
import signal
import sys

from gi.repository import Gio, GLib

NAME = "org.a11y.Bus"
PATH = "/org/a11y/bus"
INTERFACES = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="readwrite"/>
    <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
  </interface>
</node>
"""


def say(text):
    print(text, flush=True)


def serve(is_enabled, address):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
    held = []  # calls never answered stay referenced

    def on_call(connection, sender, path, interface, member, parameters, invocation):
        say("asked " + member)
        if member == "GetAddress":
            if address == "silent":
                held.append(invocation)
            else:
                invocation.return_value(GLib.Variant("(s)", (address,)))

    def on_get(connection, sender, path, interface, name):
        say("asked Get " + name)
        return GLib.Variant("b", is_enabled if name == "IsEnabled" else False)

    for interface in node.interfaces:
        bus.register_object(PATH, interface, on_call, on_get, None)
    loop = GLib.MainLoop()
    owner = [None]

    def own():
        owner[0] = Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE,
                                                  lambda *a: say("ready"), None)

    def again():
        Gio.bus_unown_name(owner[0])
        own()
        return GLib.SOURCE_REMOVE

    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, lambda: again() or True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or True)
    own()
    loop.run()


def unique_name_of(bus, pid):
    daemon = ("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus")
    names = bus.call_sync(*daemon, "ListNames", None, None, Gio.DBusCallFlags.NONE, 5000, None)
    for name in names.unpack()[0]:
        if not name.startswith(":"):
            continue
        try:
            owner_pid = bus.call_sync(*daemon, "GetConnectionUnixProcessID",
                                      GLib.Variant("(s)", (name,)), None,
                                      Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        except GLib.Error:
            continue
        if owner_pid == pid:
            return name
    return None


def spoof(pid):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    target = unique_name_of(bus, pid)
    if target is None:
        sys.exit("process %d is not on the bus" % pid)
    changed = GLib.Variant("(sa{sv}as)", ("org.a11y.Status", {"IsEnabled": GLib.Variant("b", True)}, []))
    bus.emit_signal(target, PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged", changed)
    # The daemon takes one connection's messages in order: once it has answered this call, the
    # signal is on its way to the target, ahead of anything the daemon sends it later.
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                  None, None, Gio.DBusCallFlags.NONE, 5000, None)
    say("sent")


def main(argv):
    if len(argv) == 4 and argv[1] == "serve":
        serve(argv[2] == "true", argv[3])
    elif len(argv) == 3 and argv[1] == "spoof":
        spoof(int(argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
