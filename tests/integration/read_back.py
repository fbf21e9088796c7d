#!/usr/bin/env python3
"""Reads an output of kursy-cli as a script in another language would, with the standard library
only, and prints what it read as JSON: {"headline": ..., "rows": [[cell, ...], ...], "numbers":
[[nominal, value], ...]}. "rows" starts with the header row; "numbers" (json only) holds the
"nominal" and "value" of each rate as exact decimal texts, null where a rate has none.

    read_back.py tsv|csv|json FILE
"""
import csv
import decimal
import io
import json
import sys

TSV_ESCAPES = {"\\": "\\", "t": "\t", "r": "\r", "n": "\n"}
FIELDS = ["NumCode", "CharCode", "Nominal", "Name", "Value"]


def tsv_cell(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\":
            out.append(TSV_ESCAPES[text[i + 1]])  # anything else is a fault: KeyError
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_tsv(file):
    lines = file.read().split("\n")
    if lines.pop() != "":
        raise ValueError("the last line does not end with LF")
    table = [[tsv_cell(cell) for cell in line.split("\t")] for line in lines]
    return {"headline": single(table[0]), "rows": table[1:], "numbers": []}


def read_csv(file):
    text = file.read()
    if not text.endswith("\r\n"):
        raise ValueError("the last line does not end with CRLF")
    table = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    return {"headline": single(table[0]), "rows": table[1:], "numbers": []}


def read_json(file):
    doc = json.load(file, parse_float=decimal.Decimal, parse_int=decimal.Decimal)
    if list(doc) != ["date", "list_date", "headline", "columns", "rates"]:
        raise ValueError("unexpected keys " + repr(list(doc)))
    rows = [doc["columns"]] + [[rate[field] for field in FIELDS] for rate in doc["rates"]]
    numbers = [[number(rate, "nominal"), number(rate, "value")] for rate in doc["rates"]]
    return {"headline": doc["headline"], "rows": rows, "numbers": numbers, "date": doc["date"]}


def number(rate, key):
    if key not in rate:
        return None
    if not isinstance(rate[key], decimal.Decimal):
        raise ValueError(key + " is not a number")
    return str(rate[key])


def single(row):
    if len(row) != 1:
        raise ValueError("the headline line holds %d fields" % len(row))
    return row[0]


def main():
    form, path = sys.argv[1:]
    # newline="": the line ends as written, for the csv module and for the checks above.
    with open(path, encoding="utf-8", newline="") as file:
        result = {"tsv": read_tsv, "csv": read_csv, "json": read_json}[form](file)
    json.dump(result, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main()
