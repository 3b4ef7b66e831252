#!/usr/bin/python3
"""Another X client, as the end-to-end tests need one: the owner of a selection whose text is odd,
large or never ends, or readers that start large transfers and never finish them.

  selection_client.py own SELECTION text HEX      the bytes HEX, whole, as UTF8_STRING
  selection_client.py own SELECTION incr FILE     the file's bytes by INCR, 64 KiB a piece
  selection_client.py own SELECTION drip SECONDS  by INCR, a piece every SECONDS, never the end
  selection_client.py own SELECTION endless       by INCR, a piece each time one is taken, forever
  selection_client.py stall SELECTION COUNT       COUNT readers that each start an INCR transfer,
                                                  then on "take A B" (a line on standard input)
                                                  readers A and B ask for their next piece

Says on standard output what happens, one line each: "owning", "asked TARGET", "sent N bytes",
"requestor gone" (the reader's window was destroyed), "done"; the stalled readers say
"reader N started" (INCR header seen), then "reader N got BYTES" or "reader N got nothing".
"""
import os
import select
import sys
import time

from Xlib import X, Xatom, display, error
from Xlib.protocol import event

PIECE = 64 * 1024


def say(text):
    print(text, flush=True)


class Owner:
    def __init__(self, name, mode, argument):
        self.display = display.Display()
        self.display.set_error_handler(self.on_error)
        self.selection = self.display.intern_atom(name)
        self.utf8 = self.display.intern_atom("UTF8_STRING")
        self.targets = self.display.intern_atom("TARGETS")
        self.incr = self.display.intern_atom("INCR")
        self.mode = mode
        if mode == "text":
            self.data = bytes.fromhex(argument)
        elif mode == "incr":
            with open(argument, "rb") as f:
                self.data = f.read()
        else:
            self.data = b""
        self.interval = float(argument) if mode == "drip" else 0
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.window.set_selection_owner(self.selection, X.CurrentTime)
        if self.display.get_selection_owner(self.selection) != self.window:
            sys.exit("could not own the selection")
        self.transfers = {}  # (requestor id, property) -> [requestor, bytes sent]
        self.next_drip = None
        say("owning")

    def on_error(self, err, request):
        if isinstance(err, error.BadWindow):
            say("requestor gone")

    def run(self):
        while True:
            timeout = None
            if self.next_drip is not None:
                timeout = max(0, self.next_drip - time.monotonic())
            if not self.display.pending_events():
                select.select([self.display.fileno()], [], [], timeout)
            while self.display.pending_events():
                self.handle(self.display.next_event())
            if self.next_drip is not None and time.monotonic() >= self.next_drip:
                self.next_drip = None
                for key in list(self.transfers):
                    self.put_piece(key)

    def handle(self, e):
        if e.type == X.SelectionRequest:
            self.answer(e)
        elif e.type == X.PropertyNotify and e.state == X.PropertyDelete:
            key = (e.window.id, e.atom)
            if key in self.transfers:
                if self.mode == "drip":
                    self.next_drip = time.monotonic() + self.interval
                else:
                    self.put_piece(key)
        elif e.type == X.DestroyNotify:
            for key in [k for k in self.transfers if k[0] == e.window.id]:
                del self.transfers[key]
                say("requestor gone")
        elif e.type == X.SelectionClear:
            say("done")
            sys.exit(0)

    def answer(self, e):
        name = self.display.get_atom_name(e.target)
        say("asked " + name)
        prop = e.property or e.target
        if e.target == self.targets:
            e.requestor.change_property(prop, Xatom.ATOM, 32, [self.targets, self.utf8])
        elif e.target == self.utf8 and self.mode == "text":
            e.requestor.change_property(prop, self.utf8, 8, self.data)
            say("sent %d bytes" % len(self.data))
        elif e.target == self.utf8:
            e.requestor.change_attributes(event_mask=X.PropertyChangeMask | X.StructureNotifyMask)
            size = len(self.data) if self.mode == "incr" else 1 << 30
            e.requestor.change_property(prop, self.incr, 32, [size])
            self.transfers[(e.requestor.id, prop)] = [e.requestor, 0]
        else:
            prop = X.NONE
        reply = event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                      target=e.target, property=prop)
        e.requestor.send_event(reply)
        self.display.flush()

    def put_piece(self, key):
        requestor, sent = self.transfers[key]
        if self.mode == "incr":
            piece = self.data[sent:sent + PIECE]
        else:
            piece = (b"endless " * (PIECE // 8))[: 16 if self.mode == "drip" else PIECE]
        requestor.change_property(key[1], self.utf8, 8, piece)
        self.transfers[key][1] = sent + len(piece)
        if not piece:
            del self.transfers[key]
            say("sent %d bytes" % sent)
        self.display.flush()


def stall(name, count):
    """Readers that each start an INCR transfer of the selection and then wait to be told."""
    d = display.Display()
    selection = d.intern_atom(name)
    utf8 = d.intern_atom("UTF8_STRING")
    incr = d.intern_atom("INCR")
    prop = d.intern_atom("STALLED")
    root = d.screen().root
    readers = []
    for n in range(count):
        w = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                               event_mask=X.PropertyChangeMask)
        w.convert_selection(selection, utf8, prop, X.CurrentTime)
        d.flush()
        while True:
            e = d.next_event()
            if e.type == X.SelectionNotify and e.requestor == w:
                break
        value = w.get_full_property(prop, X.AnyPropertyType)
        if value is None or value.property_type != incr:
            sys.exit("reader %d got no INCR transfer" % n)
        say("reader %d started" % n)
        readers.append(w)
    for line in sys.stdin:
        words = line.split()
        if len(words) == 3 and words[0] == "take":
            take(d, prop, readers[int(words[1])], readers[int(words[2])], words[1], words[2])


def take(d, prop, first, last, first_name, last_name):
    """Reader `first`, then reader `last`, ask for their next piece. The owner meets the two asks
    in that order, so once `last` has its piece, `first` has had its own if it is to get one."""
    for w in (first, last):
        w.delete_property(prop)
    d.flush()
    got = {}
    deadline = time.monotonic() + 10
    while last.id not in got and time.monotonic() < deadline:
        if not d.pending_events():
            select.select([d.fileno()], [], [], max(0, deadline - time.monotonic()))
        while d.pending_events():
            e = d.next_event()
            if (e.type == X.PropertyNotify and e.atom == prop and e.state == X.PropertyNewValue
                    and e.window.id in (first.id, last.id)):
                value = e.window.get_full_property(prop, X.AnyPropertyType)
                got[e.window.id] = len(value.value) if value is not None else 0
    for w, name in ((first, first_name), (last, last_name)):
        say("reader %s got %s" % (name, got.get(w.id, "nothing")))


def main(argv):
    if len(argv) == 5 and argv[1] == "own":
        Owner(argv[2], argv[3], argv[4]).run()
    elif len(argv) == 4 and argv[1] == "own":
        Owner(argv[2], argv[3], "").run()
    elif len(argv) == 4 and argv[1] == "stall":
        stall(argv[2], int(argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
