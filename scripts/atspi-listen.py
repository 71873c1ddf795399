#!/usr/bin/python3
# Prints what a screen reader is told by one application over AT-SPI: focus
# moves, name and description changes, the states a reader announces
# (selected, checked, expanded) and a text's caret and selection moves, one
# line each, with the object's role, name, description and value. Run it in the app's D-Bus session (with at-spi2's
# bus running) and start the app with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1:
#
#     /usr/bin/python3 scripts/atspi-listen.py [--every] [application name] > transcript
#
# The application name defaults to "Zelvane" (the name the app gives AT-SPI).
# With --every it prints every object and window event the app sends, losses
# included (showing, children added and removed, bounds...): what a reader
# has to take in, to count a flood. Stop it with SIGTERM or Ctrl+C.

import signal
import sys
import time

import pyatspi

ARGS = sys.argv[1:]
EVERY = "--every" in ARGS
if EVERY:
    ARGS.remove("--every")
APP = ARGS[0] if ARGS else "Zelvane"
START = time.monotonic()
EVENTS = [
    "object:state-changed:focused",
    "object:state-changed:selected",
    "object:state-changed:checked",
    "object:state-changed:expanded",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:active-descendant-changed",
    "object:text-caret-moved",
    "object:text-selection-changed",
    "window:activate",
]


def short(text, limit=90):
    text = (text or "").replace("\n", " ")
    return text if len(text) <= limit else text[: limit - 1] + "…"


def describe(obj):
    try:
        role = obj.getRoleName()
        name = short(obj.name)
        description = short(obj.description)
        states = obj.getState()
        marks = [
            word
            for word, state in (
                ("focused", pyatspi.STATE_FOCUSED),
                ("selected", pyatspi.STATE_SELECTED),
                ("checked", pyatspi.STATE_CHECKED),
                ("expanded", pyatspi.STATE_EXPANDED),
                ("collapsed", pyatspi.STATE_COLLAPSED),
                ("offscreen", None),
            )
            if state is not None and states.contains(state)
        ]
        if not states.contains(pyatspi.STATE_SHOWING):
            marks.append("not-showing")
        value = ""
        try:
            value = short(obj.queryValue().currentValue)
        except NotImplementedError:
            pass
        text = f"{role} '{name}'"
        if description:
            text += f" desc='{description}'"
        if value != "":
            text += f" value={value}"
        if marks:
            text += " [" + ",".join(marks) + "]"
        return text
    except Exception as error:  # the object went while it was read
        return f"<gone: {error}>"


def heard(event):
    try:
        app = event.host_application.name if event.host_application else ""
    except Exception:
        app = ""
    if APP and app != APP:
        return
    kind = event.type
    # Only the gains: losing focus or a selection is not announced.
    if kind.startswith("object:state-changed") and not event.detail1 and not EVERY:
        return
    extra = ""
    if kind.startswith("object:property-change"):
        extra = f" -> '{short(str(event.any_data))}'"
    if kind == "object:text-caret-moved" or (EVERY and kind.startswith("object:state-changed")):
        extra = f" -> {event.detail1}"
    if kind == "object:active-descendant-changed" and event.any_data is not None:
        extra = " -> " + describe(event.any_data)
    print(f"{time.monotonic() - START:7.2f} {kind:48} {describe(event.source)}{extra}", flush=True)


def stop(*_):
    pyatspi.Registry.stop()


signal.signal(signal.SIGTERM, stop)
pyatspi.Registry.registerEventListener(heard, *(["object:", "window:"] if EVERY else EVENTS))
print(f"listening to {APP}", flush=True)
pyatspi.Registry.start()
