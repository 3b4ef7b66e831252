#!/usr/bin/env python3
"""Prints each startup-notification message sent to the root window of $DISPLAY, one per line,
as it is put together from its _NET_STARTUP_INFO_BEGIN and _NET_STARTUP_INFO pieces. Prints
"ready" once it listens. Runs until it is ended."""
import ctypes
import ctypes.util
import sys

xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]

CLIENT_MESSAGE = 33
PROPERTY_CHANGE_MASK = 1 << 22


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("alignment", ctypes.c_int),  # the data union is aligned as a long
                ("data", ctypes.c_ubyte * 20)]


class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def main():
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("startup_messages.py: cannot open the display")
    begin = xlib.XInternAtom(display, b"_NET_STARTUP_INFO_BEGIN", 0)
    more = xlib.XInternAtom(display, b"_NET_STARTUP_INFO", 0)
    xlib.XSelectInput(display, xlib.XDefaultRootWindow(display), PROPERTY_CHANGE_MASK)
    xlib.XFlush(display)
    print("ready", flush=True)
    text = b""
    event = Event()
    while True:
        xlib.XNextEvent(display, ctypes.byref(event))
        message = event.xclient
        if message.type != CLIENT_MESSAGE or message.format != 8:
            continue
        if message.message_type == begin:
            text = b""
        elif message.message_type != more:
            continue
        piece = bytes(message.data)
        text += piece.split(b"\0")[0]
        if b"\0" in piece:
            print(text.decode("utf-8", "replace"), flush=True)


main()
