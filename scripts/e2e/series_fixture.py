#!/usr/bin/env python3
"""Writes a made-up series of one currency as the bank's series service gives it, for the
screenshots and the X tests, whose range follows the day they run on:
    series_fixture.py DIR ID FROM TO [START_RATE]
DIR/dynamic_<ID>_<FROM>_<TO>.xml (ISO days), windows-1251, one line; a record for each day the
bank sets rates (Tuesday to Saturday), a rate that wanders from START_RATE (default 78), the same
every run."""
import datetime
import random
import sys

folder, currency, first, last = sys.argv[1:5]
rate = float(sys.argv[5]) if len(sys.argv) > 5 else 78.0
start = datetime.date.fromisoformat(first)
end = datetime.date.fromisoformat(last)
walk = random.Random(f"{currency}{first}{last}")


def dotted(day):
    return day.strftime("%d.%m.%Y")


records = []
day = start
while day <= end:
    if day.isoweekday() in (2, 3, 4, 5, 6):
        rate = max(1.0, rate * (1 + walk.gauss(0.0006, 0.006)))
        value = f"{rate:.4f}".replace(".", ",")
        records.append(f'<Record Date="{dotted(day)}" Id="{currency}"><Nominal>1</Nominal>'
                       f"<Value>{value}</Value></Record>")
    day += datetime.timedelta(days=1)
text = ('<?xml version="1.0" encoding="windows-1251"?>'
        f'<ValCurs ID="{currency}" DateRange1="{dotted(start)}" DateRange2="{dotted(end)}" '
        f'name="Foreign Currency Market Dynamic">{"".join(records)}</ValCurs>')
with open(f"{folder}/dynamic_{currency}_{first}_{last}.xml", "wb") as out:
    out.write(text.encode("cp1251"))
