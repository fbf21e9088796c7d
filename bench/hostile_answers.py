#!/usr/bin/env python3
"""Answers every request on 127.0.0.1 with a document whose one text is about 64 MiB of "№"
(0xB9 in windows-1251), behind a header of about 64 MiB: the worst kursy-cli reads within its
bounds. The day's rates hold one Valute with that Name; the list one USD item with that Name; the
series one record of USD with a child of that text. Prints the port, then serves until killed.
Usage: hostile_answers.py [HEADER_MIB]"""
import socket
import sys
import threading

MIB = 1 << 20
header_mib = int(sys.argv[1]) if len(sys.argv) > 1 else 64
# The client refuses a header or a body of 64 MiB or more: stay a little under.
header_size = max(0, header_mib * MIB - 4096)
text = b"\xb9" * (64 * MIB - 4096)

DECLARATION = b'<?xml version="1.0" encoding="windows-1251"?>'
DAILY = (DECLARATION + b'<ValCurs Date="02.09.2012" name="Foreign Currency Market">'
         b'<Valute ID="R01235"><NumCode>840</NumCode><CharCode>USD</CharCode><Nominal>1</Nominal>'
         b'<Name>' + text + b'</Name><Value>30,0000</Value></Valute></ValCurs>')
LIST = (DECLARATION + b'<Valuta name="Foreign Currency Market Lib"><Item ID="R01235"><Name>' +
        text + b'</Name><EngName>US Dollar</EngName><Nominal>1</Nominal>'
        b'<ParentCode>R01235    </ParentCode><ISO_Num_Code>840</ISO_Num_Code>'
        b'<ISO_Char_Code>USD</ISO_Char_Code></Item></Valuta>')
SERIES = (DECLARATION + b'<ValCurs ID="R01235" DateRange1="01.09.2012" DateRange2="04.09.2012" '
          b'name="Foreign Currency Market Dynamic"><Record Date="04.09.2012" Id="R01235">'
          b'<Nominal>1</Nominal><Value>30,0000</Value><Note>' + text[:60 * MIB] +
          b'</Note></Record></ValCurs>')

line = b"X-Padding: " + b"a" * 1000 + b"\r\n"
padding = line * (header_size // len(line))


def serve(connection):
    with connection:
        request = b""
        while b"\r\n\r\n" not in request:
            piece = connection.recv(65536)
            if not piece:
                return
            request += piece
        target = request.split(b" ", 2)[1]
        body = LIST if b"XML_valFull" in target else SERIES if b"XML_dynamic" in target else DAILY
        try:
            connection.sendall(b"HTTP/1.0 200 OK\r\n" + padding + b"\r\n")
            connection.sendall(body)
        except OSError:
            pass


listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(8)
print(listener.getsockname()[1], flush=True)
while True:
    conn, _ = listener.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
