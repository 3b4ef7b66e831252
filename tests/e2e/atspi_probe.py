#!/usr/bin/python3
"""What a screen reader sees of a program, for the end-to-end tests (python3-pyatspi).

  atspi_probe.py enable true|false   sets org.a11y.Status IsEnabled on the session bus
  atspi_probe.py tree APP            prints APP's accessible tree, one node a line
  atspi_probe.py listen APP          prints APP's events, one a line, until ended; "ready" first

A tree line: indent, [role] 'name', then key=value fields: states, text, labelled-by,
description. An event line: the event type, the source's [role] 'name', and its detail.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

KEPT_STATES = ("focused", "checked", "enabled", "expanded", "active", "editable", "showing",
               "modal", "is-default", "selected")


def enable(value):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                         GLib.Variant("b", value == "true"))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def describe(node):
    fields = ["[%s] %r" % (node.getRoleName(), node.name)]
    states = [pyatspi.stateToString(s).replace(" ", "-") for s in node.getState().getStates()]
    fields.append("states=" + ",".join(s for s in states if s in KEPT_STATES))
    try:
        text = node.queryText()
        fields.append("text=%r" % text.getText(0, -1))
    except NotImplementedError:
        pass
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            fields.append("labelled-by=%r" % relation.getTarget(0).name)
    if node.description:
        fields.append("description=%r" % node.description)
    return " ".join(fields)


def tree(name):
    app = find_app(name)
    if app is None:
        print("no application %r" % name, file=sys.stderr)
        return 1

    def walk(node, depth):
        print("  " * depth + describe(node))
        for child in node:
            if child is not None:
                walk(child, depth + 1)

    walk(app, 0)
    return 0


def listen(name):
    def on_event(event):
        try:
            app = event.source.getApplication()
            if app is None or app.name != name:
                return
            source = "[%s] %r" % (event.source.getRoleName(), event.source.name)
        except Exception:  # the source is gone already
            return
        print("%s %s %s %r" % (event.type, source, event.detail1, event.any_data), flush=True)

    for kind in ("object:state-changed:focused", "object:state-changed:checked",
                 "object:state-changed:expanded", "object:text-changed:insert",
                 "object:text-changed:delete", "object:text-caret-moved",
                 "object:children-changed", "window:create", "window:activate"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    GLib.timeout_add(100, lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()
    return 0


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "enable" and len(sys.argv) == 3:
        enable(sys.argv[2])
        return 0
    if command == "tree" and len(sys.argv) == 3:
        return tree(sys.argv[2])
    if command == "listen" and len(sys.argv) == 3:
        return listen(sys.argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
