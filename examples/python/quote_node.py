#!/usr/bin/env python3
"""Play the node side of the demo's IX exchange: ask for a quote and read the answer.

    quote_node.py [CODE] [--host PROGRAM...]

The node writes the quote request (structure 102, a self-describing version 2 package whose
fields carry the keys session, market and code) and hands it to the host. Without --host the
host is played here too, as the demo's host does it: it reads the request, takes the value of
key code and answers with structure 103 in the request's format. With --host the request goes
to the standard input of that program and its standard output is the answer, for example
`--host build/python/exchange_host ix examples/trading_session.xml`.
"""

import argparse
import pathlib
import subprocess

import rovodivur

HERE = pathlib.Path(__file__).resolve().parent


def host_side(dictionary, request_bytes):
    """What the demo's host does with a quote request."""
    request = rovodivur.decode(request_bytes, dictionary)
    code = request[0]["code"]
    quote = {1011: code, 1012: "浦发银行", 1013: "7.85", 1014: "7.84", 1015: "7.86",
             1016: "1520300"}
    return rovodivur.encode_answer(dictionary, 103, [quote], return_text="行情",
                                   request=request)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("code", nargs="?", default="600000")
    parser.add_argument("--dict", default=str(HERE.parent / "trading_session.xml"))
    parser.add_argument("--host", nargs=argparse.REMAINDER, help="the host program and its arguments")
    args = parser.parse_args()

    dictionary = rovodivur.Dictionary.load(args.dict, ix=True)
    request = rovodivur.encode(dictionary, 102, {
        (1003, "session"): "8A3F2C9D",
        (1010, "market"): "SH",
        (1011, "code"): args.code,
    })
    print("request:", request[:-1].decode("ascii").replace("\r\n", " / "))

    if args.host:
        answer = subprocess.run(args.host, input=request, capture_output=True, check=True).stdout
    else:
        answer = host_side(dictionary, request)

    msg = rovodivur.decode(answer, dictionary)
    print(f"answer: structure {msg.struct_id}, package version {msg.package_version}, "
          f"return {msg.return_code} {msg.return_text}")
    for record in msg:
        for column in msg.fields:
            print(f"  {column.id}  {column.description}  {record[column.id]}")


if __name__ == "__main__":
    main()
