#!/usr/bin/env python3
"""Mounts a file system at the folder given that never answers, as a network file system whose
server has gone: a FUSE mount whose server never replies, not even to the kernel's first request,
so every look inside it (stat, opendir) waits. Prints "ready" once mounted; when its standard
input ends, it unmounts (lazily: a look still waiting is let go with an error) and ends.
Needs /dev/fuse and the right to mount (root); run it in a mount namespace of its own."""
import ctypes
import os
import sys

MNT_DETACH = 2


def main():
    folder = sys.argv[1]
    # Descriptors inherited from the test (the write end of our own input among them) would keep
    # the input from ever ending, and this server running after the test.
    os.closerange(3, os.sysconf("SC_OPEN_MAX"))
    libc = ctypes.CDLL(None, use_errno=True)
    fd = os.open("/dev/fuse", os.O_RDWR)
    options = f"fd={fd},rootmode=40000,user_id=0,group_id=0".encode()
    if libc.mount(b"stalled", folder.encode(), b"fuse", 0, options) != 0:
        print(f"cannot mount: {os.strerror(ctypes.get_errno())}", file=sys.stderr)
        return 1
    print("ready", flush=True)
    sys.stdin.read()
    libc.umount2(folder.encode(), MNT_DETACH)
    return 0


sys.exit(main())
