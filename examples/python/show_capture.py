#!/usr/bin/env python3
"""Decode a captured legacy message or IX package and print its records as a table.

    show_capture.py [CAPTURE] [--dict DICT] [--struct ID] [--ix] [--key-file FILE]

Without CAPTURE it reads orders_answer.capture beside it: the answer of the demo's order
query (structure 109) on the sample dictionary.
"""

import argparse
import pathlib
import sys
import unicodedata

import rovodivur

HERE = pathlib.Path(__file__).resolve().parent


def width(text):
    """Columns the text takes on a terminal: East Asian wide characters count two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def table(header, rows):
    widths = [max(width(row[i]) for row in [header] + rows) for i in range(len(header))]
    lines = []
    for row in [header] + rows:
        cells = [cell + " " * (w - width(cell)) for cell, w in zip(row, widths)]
        lines.append("  ".join(cells).rstrip())
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("capture", nargs="?", default=str(HERE / "orders_answer.capture"))
    parser.add_argument("--dict", default=str(HERE.parent / "trading_session.xml"))
    parser.add_argument("--struct", type=int, default=109)
    parser.add_argument("--ix", action="store_true", help="an IX package")
    parser.add_argument("--key-file", help="the field key in hex, for secret values")
    args = parser.parse_args()

    try:
        if args.key_file:  # by the library's rule for key files, as the tool's --key-file
            rovodivur.set_field_key_file(args.key_file)
    except rovodivur.Error as e:
        sys.exit(str(e))
    dictionary = rovodivur.Dictionary.load(args.dict, ix=args.ix)
    data = pathlib.Path(args.capture).read_bytes()
    try:
        msg = rovodivur.decode(data, dictionary, struct=args.struct)
    except rovodivur.Error as e:
        where = f" (byte {e.offset})" if e.offset is not None else ""
        sys.exit(f"{args.capture}: {e}{where}")

    print(f"{msg.generation} {msg.role}, structure {msg.struct_id}, {len(msg)} records")
    if msg.return_code is not None:
        print(f"return {msg.return_code} {msg.return_text}, total {msg.total}, "
              f"cookies {msg.cookies}, next page {msg.next_page!r}")
    if msg.attachment is not None:
        print(f"attachment {len(msg.attachment)} bytes")
    header = [c.description or str(c.id) for c in msg.fields]
    rows = [[str(v) if v is not None else "" for v in record.values()] for record in msg]
    print()
    print(table(header, rows))
    for finding in msg.findings:  # damage: what is shown above is what could be read
        print(f"{args.capture}: byte offset {finding.offset}: {finding.what}", file=sys.stderr)


if __name__ == "__main__":
    main()
