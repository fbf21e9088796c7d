#!/usr/bin/env python3
"""Writes made-up series as the bank's series service gives them, for the demo, the screenshots
and the X tests, whose range follows the day they run on:
    series_fixture.py DIR ID [FROM TO [START_RATE]]
    series_fixture.py DIR --year-of DAILY_DOCUMENT
The first writes one currency's series over FROM..TO (ISO days; by default the year up to today,
the dynamics window's first period), wandering from START_RATE (default 78) at nominal 1. The second writes, for every currency of a daily rates document, its
series over the year up to today, from that document's
rate and nominal. Each lands in DIR/dynamic_<ID>_<FROM>_<TO>.xml, windows-1251, one line, with a
record for each day the bank sets rates (Tuesday to Saturday), the same every run."""
import calendar
import datetime
import random
import sys
import xml.etree.ElementTree as ElementTree


def dotted(day):
    return day.strftime("%d.%m.%Y")


def year_before(end):
    # 29 February a year back is 28 February.
    days = calendar.monthrange(end.year - 1, end.month)[1]
    return datetime.date(end.year - 1, end.month, min(end.day, days))


def write_series(folder, currency, start, end, rate, nominal="1"):
    walk = random.Random(f"{currency}{start}{end}")
    records = []
    day = start
    while day <= end:
        if day.isoweekday() in (2, 3, 4, 5, 6):
            rate = max(0.0001, rate * (1 + walk.gauss(0.0006, 0.006)))
            value = f"{rate:.4f}".replace(".", ",")
            records.append(f'<Record Date="{dotted(day)}" Id="{currency}"><Nominal>{nominal}'
                           f"</Nominal><Value>{value}</Value></Record>")
        day += datetime.timedelta(days=1)
    text = ('<?xml version="1.0" encoding="windows-1251"?>'
            f'<ValCurs ID="{currency}" DateRange1="{dotted(start)}" DateRange2="{dotted(end)}" '
            f'name="Foreign Currency Market Dynamic">{"".join(records)}</ValCurs>')
    with open(f"{folder}/dynamic_{currency}_{start}_{end}.xml", "wb") as out:
        out.write(text.encode("cp1251"))


folder = sys.argv[1]
if sys.argv[2] == "--year-of":
    today = datetime.date.today()
    for valute in ElementTree.parse(sys.argv[3]).getroot():
        rate = float(valute.findtext("Value").replace(",", "."))
        write_series(folder, valute.get("ID"), year_before(today), today, rate,
                     valute.findtext("Nominal"))
elif len(sys.argv) == 3:
    today = datetime.date.today()
    write_series(folder, sys.argv[2], year_before(today), today, 78.0)
else:
    currency, first, last = sys.argv[2:5]
    write_series(folder, currency, datetime.date.fromisoformat(first),
                 datetime.date.fromisoformat(last),
                 float(sys.argv[5]) if len(sys.argv) > 5 else 78.0)
