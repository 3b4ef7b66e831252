#!/usr/bin/python3
# A person at GNOME's compositor for the end-to-end tests: keys, the pointer and screenshots
# through mutter's remote-desktop and screen-cast D-Bus API on the session bus of the test.
# The seat has its devices only while the remote-desktop session lives, that is while this runs.
#
# Commands, one a line on standard input, each answered "ok" or "error: ..." on standard output
# (the same language as wayland-driver's):
#   key COMBO          presses the keys of alt+F4, shift+Home, Return... and releases them
#   type TEXT          types TEXT (characters of the US keymap)
#   pointer X Y        moves the pointer to that point of the monitor
#   button N down|up   N 1 left, 2 middle, 3 right
#   click X Y [N]      moves there, presses and releases (button 1 unless N)
#   shot FILE          a PNG of the monitor, without the pointer
import subprocess
import sys

from gi.repository import Gio, GLib

BUS_NAME = "org.gnome.Mutter.RemoteDesktop"
SCREEN_CAST = "org.gnome.Mutter.ScreenCast"

KEYSYMS = {
    "alt": 0xFFE9, "Alt_L": 0xFFE9, "shift": 0xFFE1, "Shift_L": 0xFFE1, "ctrl": 0xFFE3,
    "Control_L": 0xFFE3, "super": 0xFFEB, "Return": 0xFF0D, "Escape": 0xFF1B, "Tab": 0xFF09,
    "BackSpace": 0xFF08, "Delete": 0xFFFF, "Home": 0xFF50, "Left": 0xFF51, "Up": 0xFF52,
    "Right": 0xFF53, "Down": 0xFF54, "End": 0xFF57, "space": 0x20,
}
KEYSYMS.update({"F%d" % n: 0xFFBE + n - 1 for n in range(1, 13)})
# evdev button codes: left, middle, right
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}
# ASCII characters a US keyboard types with Shift held
SHIFTED = set('~!@#$%^&*()_+{}|:"<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ')


class Desk:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.loop = GLib.MainContext.default()
        remote = self.call(BUS_NAME, "/org/gnome/Mutter/RemoteDesktop", BUS_NAME,
                           "CreateSession", None)
        self.session = remote[0]
        session_id = self.property(BUS_NAME, self.session, BUS_NAME + ".Session", "SessionId")
        cast = self.call(SCREEN_CAST, "/org/gnome/Mutter/ScreenCast", SCREEN_CAST,
                         "CreateSession",
                         GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                                   GLib.Variant("s", session_id)},)))
        self.cast_session = cast[0]
        stream = self.call(SCREEN_CAST, self.cast_session, SCREEN_CAST + ".Session",
                           "RecordMonitor",
                           GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})))
        self.stream = stream[0]
        self.node = None
        self.bus.signal_subscribe(SCREEN_CAST, SCREEN_CAST + ".Stream", "PipeWireStreamAdded",
                                  self.stream, None, Gio.DBusSignalFlags.NONE,
                                  self.on_stream_added)
        self.call(BUS_NAME, self.session, BUS_NAME + ".Session", "Start", None)
        while self.node is None:
            self.loop.iteration(True)
        # The first event after the start is lost: a lone Shift takes its place. The pointer
        # device is made on the first motion: made now, it is on the seat before any click.
        self.keysym(KEYSYMS["shift"], True)
        self.keysym(KEYSYMS["shift"], False)
        self.pointer(1023, 767)

    def on_stream_added(self, connection, sender, path, interface, signal, parameters):
        self.node = parameters[0]

    def call(self, name, path, interface, method, parameters):
        return self.bus.call_sync(name, path, interface, method, parameters, None,
                                  Gio.DBusCallFlags.NONE, 5000, None)

    def property(self, name, path, interface, prop):
        reply = self.call(name, path, "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", (interface, prop)))
        return reply[0]

    def session_call(self, method, signature, *values):
        self.call(BUS_NAME, self.session, BUS_NAME + ".Session", method,
                  GLib.Variant(signature, values))

    def keysym(self, keysym, pressed):
        self.session_call("NotifyKeyboardKeysym", "(ub)", keysym, pressed)

    def key(self, combo):
        keysyms = [KEYSYMS.get(name) or (ord(name) if len(name) == 1 else None)
                   for name in combo.split("+")]
        if None in keysyms:
            raise ValueError("unknown key in " + combo)
        for keysym in keysyms:
            self.keysym(keysym, True)
        for keysym in reversed(keysyms):
            self.keysym(keysym, False)

    def type(self, text):
        for c in text:
            if c in SHIFTED:
                self.keysym(KEYSYMS["shift"], True)
            self.keysym(ord(c), True)
            self.keysym(ord(c), False)
            if c in SHIFTED:
                self.keysym(KEYSYMS["shift"], False)

    def pointer(self, x, y):
        self.session_call("NotifyPointerMotionAbsolute", "(sdd)", self.stream, float(x), float(y))

    def button(self, number, pressed):
        self.session_call("NotifyPointerButton", "(ib)", BUTTONS[number], pressed)

    def shot(self, file):
        subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % self.node,
                        "num-buffers=1", "!", "videoconvert", "!", "pngenc", "!", "filesink",
                        "location=" + file], check=True, timeout=20)

    def run(self, line):
        words = line.split()
        command, rest = words[0], line[len(words[0]) + 1:]
        if command == "key" and len(words) == 2:
            self.key(words[1])
        elif command == "type":
            self.type(rest)
        elif command == "pointer" and len(words) == 3:
            self.pointer(int(words[1]), int(words[2]))
        elif command == "button" and len(words) == 3:
            self.button(int(words[1]), words[2] == "down")
        elif command == "click" and len(words) in (3, 4):
            number = int(words[3]) if len(words) == 4 else 1
            self.pointer(int(words[1]), int(words[2]))
            self.button(number, True)
            self.button(number, False)
        elif command == "shot" and len(words) == 2:
            self.shot(words[1])
        else:
            raise ValueError("unknown command: " + line)


def main():
    try:
        desk = Desk()
    except GLib.Error as error:
        print("mutter-input: " + error.message, file=sys.stderr)
        sys.exit(1)
    print("ready", flush=True)
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line.strip():
            continue
        try:
            desk.run(line)
            print("ok", flush=True)
        except (GLib.Error, ValueError, subprocess.SubprocessError, KeyError) as error:
            print("error: %s" % error, flush=True)


main()
