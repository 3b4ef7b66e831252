#!/usr/bin/python3
# kwin_shot.py FILE: a PNG of KDE's compositor's whole workspace, through its ScreenShot2 D-Bus
# interface on the session bus of the test (kwin started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS).
# kwin writes the raw pixels into a pipe; their size and layout come in the answer.
import os
import subprocess
import sys
import threading

from gi.repository import Gio, GLib

# QImage formats kwin may answer with, as ImageMagick names their bytes (little-endian 32-bit
# pixels: blue, green, red, alpha).
FORMATS = {4: "bgra", 5: "bgra", 6: "bgra"}  # RGB32, ARGB32, ARGB32_Premultiplied


def capture(file):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    read_end, write_end = os.pipe()
    pixels = bytearray()

    def drain():
        with os.fdopen(read_end, "rb") as pipe:
            while chunk := pipe.read(1 << 16):
                pixels.extend(chunk)

    reader = threading.Thread(target=drain)
    reader.start()
    fds = Gio.UnixFDList.new_from_array([write_end])
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        # In the output's own pixels: at a fractional scale, what the screen really shows.
        "CaptureWorkspace",
        GLib.Variant("(a{sv}h)", ({"native-resolution": GLib.Variant("b", True)}, 0)),
        None, Gio.DBusCallFlags.NONE,
        10000, fds, None)
    os.close(write_end)  # kwin holds its own copy; the read ends when kwin closes it
    reader.join(10)
    info = reply[0]
    width, height, stride = info["width"], info["height"], info["stride"]
    layout = FORMATS.get(info["format"])
    if layout is None:
        sys.exit("kwin_shot: kwin answered with QImage format %d" % info["format"])
    rows = b"".join(bytes(pixels[row * stride:row * stride + width * 4]) for row in range(height))
    if len(rows) != width * height * 4:
        sys.exit("kwin_shot: %d bytes for %d x %d pixels" % (len(pixels), width, height))
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8",
                    layout + ":-", "-alpha", "off", file], input=rows, check=True)


try:
    capture(sys.argv[1])
except GLib.Error as error:
    sys.exit("kwin_shot: " + error.message)
