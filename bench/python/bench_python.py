#!/usr/bin/env python3
"""Speed of the Python package against the standard library's json module.

One iteration decodes (or encodes) a whole answer of 10,000 order records of 10 fields on the
sample dictionary (structure 109: codes, times, prices, quantities, Chinese names and
states), into Python objects (or from them): rovodivur.decode against json.loads of the same
records as a JSON document, rovodivur.encode_answer against json.dumps of the same records.
The figures are CPU time per iteration, the median of the repetitions, written as Google
Benchmark JSON so that scripts/bench_report reads them with the C++ benchmarks.

    bench_python.py --out FILE.json [--benchmark_filter=REGEX] [--repetitions=N]
"""

import argparse
import json
import pathlib
import re
import statistics
import subprocess
import sys
import time

import rovodivur

RECORDS = 10_000
SAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "trading_session.xml"
NAMES = ["浦发银行", "贵州茅台", "平安银行", "招商银行", "中国平安"]
STATES = ["已成", "部成", "已报", "已撤"]


def orders():
    return [{
        1023: f"A{i:07d}",
        1024: f"{9 + i % 6:02d}:{i % 60:02d}:{i * 7 % 60:02d}",
        1011: f"{600000 + i % 997:06d}",
        1012: NAMES[i % len(NAMES)],
        1020: "BS"[i % 2],
        1021: f"{5 + i % 1000 / 100:.2f}",
        1022: str(100 * (1 + i % 50)),
        1026: str(100 * (i % 7)),
        1025: STATES[i % len(STATES)],
        1032: f"P{i:07d}",
    } for i in range(RECORDS)]


def cpu_time_ns(work, repetitions):
    # Untimed calls first: the first calls of a process grow its heap.
    for _ in range(3):
        work()
    times = []
    for _ in range(repetitions):
        start = time.process_time_ns()
        result = work()
        times.append(time.process_time_ns() - start)
        del result
    return statistics.median(times)


def measure_alone(name, repetitions, processes=3):
    """The case in interpreters of its own, so that no case runs on a heap that another one
    grew or left fragmented; the fastest of a few such processes, because the same process
    may run at either of two speeds on this kind of virtual machine (its pages' placement)."""
    times = []
    for _ in range(processes):
        run = subprocess.run([sys.executable, __file__, "--out", "-", "--case", name,
                              f"--repetitions={repetitions}"],
                             capture_output=True, text=True, check=True)
        times.append(float(run.stdout))
    return min(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--benchmark_filter", default="")
    parser.add_argument("--repetitions", type=int, default=15)
    parser.add_argument("--case", help=argparse.SUPPRESS)  # one case, printed as its time
    args, _ = parser.parse_known_args()

    records = orders()
    document = json.dumps(records)
    cases = {}
    for generation in ("legacy", "ix"):
        d = rovodivur.Dictionary.load(SAMPLE, ix=generation == "ix")
        data = rovodivur.encode_answer(d, 109, records, return_text="ok")
        decoded = rovodivur.decode(data, d, struct=109)
        assert [r.as_dict() for r in decoded] == records
        cases[f"BM_PythonDecode/{generation}"] = lambda d=d, data=data: rovodivur.decode(
            data, d, struct=109)
        cases[f"BM_PythonEncode/{generation}"] = lambda d=d: rovodivur.encode_answer(
            d, 109, records, return_text="ok")
    assert json.loads(document) == [{str(k): v for k, v in r.items()} for r in records]
    cases["BM_JsonLoads"] = lambda: json.loads(document)
    cases["BM_JsonDumps"] = lambda: json.dumps(records)
    # The same records as json.loads gives them back, keyed by str.
    str_keyed = json.loads(document)
    cases["BM_JsonDumpsStrKeys"] = lambda: json.dumps(str_keyed)

    if args.case:
        print(cpu_time_ns(cases[args.case], args.repetitions))
        return

    benchmarks = []
    for name in cases:
        if args.benchmark_filter and not re.search(args.benchmark_filter, name):
            continue
        ns = measure_alone(name, args.repetitions)
        print(f"{name:28s} {ns / 1e6:8.2f} ms  {RECORDS / (ns / 1e9) / 1e3:8.0f} k records/s")
        benchmarks.append({"name": name, "run_name": name, "run_type": "iteration",
                           "iterations": args.repetitions, "cpu_time": ns, "real_time": ns,
                           "time_unit": "ns", "items_per_second": RECORDS / (ns / 1e9)})
    with open(args.out, "w") as f:
        json.dump({"benchmarks": benchmarks}, f, indent=1)


if __name__ == "__main__":
    main()
