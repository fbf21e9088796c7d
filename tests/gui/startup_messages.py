#!/usr/bin/env python3
"""Prints every startup-notification message sent to the root window of $DISPLAY, one a line,
until it is killed. A launcher's busy feedback ends with "remove: ID=<the launch's id>"."""
import ctypes
import ctypes.util
import sys

PROPERTY_CHANGE_MASK = 1 << 22
CLIENT_MESSAGE = 33


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        # A union of 20 bytes, 10 shorts or 5 longs in C: aligned as a long.
        ("data", ctypes.c_long * 5),
    ]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def main():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("startup_messages: no display")
    begin = x11.XInternAtom(display, b"_NET_STARTUP_INFO_BEGIN", 0)
    more = x11.XInternAtom(display, b"_NET_STARTUP_INFO", 0)
    # Startup messages go to the root window for clients that select property changes there.
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), PROPERTY_CHANGE_MASK)
    x11.XFlush(display)
    print("listening", flush=True)

    message = b""
    event = Event()
    while True:
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type != CLIENT_MESSAGE or event.client.format != 8:
            continue
        if event.client.message_type == begin:
            message = b""
        elif event.client.message_type != more:
            continue
        chunk = ctypes.string_at(ctypes.addressof(event.client) + ClientMessage.data.offset, 20)
        end = chunk.find(b"\0")
        message += chunk if end < 0 else chunk[:end]
        if end >= 0:
            print(message.decode("utf-8", "replace"), flush=True)
            message = b""


if __name__ == "__main__":
    main()
