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


def cpu_times_ns(cases, repetitions, blocks=3):
    """CPU time per call of each case, the median of its calls, measured in this process in
    turns: every case runs a block of calls (after untimed ones, as the first calls of a run
    grow the heap), then the next case, and so round again, so that the cases share the
    process's speed and none runs on a heap that only another one grew."""
    times = {name: [] for name in cases}
    per_block = max(1, -(-repetitions // blocks))
    for _ in range(blocks):
        for name, work in cases.items():
            for _ in range(2):
                work()
            for _ in range(per_block):
                start = time.process_time_ns()
                result = work()
                times[name].append(time.process_time_ns() - start)
                del result
    return {name: statistics.median(t) for name, t in times.items()}


def measure(names, repetitions, processes=3):
    """The cases in interpreters of their own, each taking its turns with the others; per case
    the fastest of a few such processes, because a process on this kind of virtual machine
    runs at one of two speeds (its pages' placement), the same for every case in it."""
    best = {}
    for _ in range(processes):
        run = subprocess.run([sys.executable, __file__, "--out", "-", "--in-process",
                              f"--repetitions={repetitions}", *[f"--case={n}" for n in names]],
                             capture_output=True, text=True, check=True)
        for name, ns in json.loads(run.stdout).items():
            best[name] = min(ns, best.get(name, ns))
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--benchmark_filter", default="")
    parser.add_argument("--repetitions", type=int, default=15)
    # One process's turns over the named cases, printed as JSON of their times.
    parser.add_argument("--in-process", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--case", action="append", help=argparse.SUPPRESS)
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

    if args.in_process:
        print(json.dumps(cpu_times_ns({n: cases[n] for n in args.case}, args.repetitions)))
        return

    names = [n for n in cases
             if not args.benchmark_filter or re.search(args.benchmark_filter, n)]
    measured = measure(names, args.repetitions)
    benchmarks = []
    for name in names:
        ns = measured[name]
        print(f"{name:28s} {ns / 1e6:8.2f} ms  {RECORDS / (ns / 1e9) / 1e3:8.0f} k records/s")
        benchmarks.append({"name": name, "run_name": name, "run_type": "iteration",
                           "iterations": args.repetitions, "cpu_time": ns, "real_time": ns,
                           "time_unit": "ns", "items_per_second": RECORDS / (ns / 1e9)})
    with open(args.out, "w") as f:
        json.dump({"benchmarks": benchmarks}, f, indent=1)


if __name__ == "__main__":
    main()
