#!/usr/bin/env python3
"""Reads Google Benchmark JSON files and writes one table: every benchmark's
figure, its goal (declared next to the benchmark with BenchGoal::set, see
bench/BenchGoal.h) and whether the figure meets it. Ratio goals are measured
against the other benchmark's figure from the same run.

    bench_report.py OUT.md RUN.json [RUN.json ...]

Exits with 1 when a goal is missed or a benchmark failed, 0 otherwise.

    bench_report.py --failures RUN.json [RUN.json ...]

only names the benchmarks that failed (could not measure), and exits with 1
when there is one: the test command's check, which judges no times."""

import json
import re
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(paths):
    runs = {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue
            name = b["name"]
            base = re.sub(r"/(real_time|manual_time)$", "", name)
            runs[base] = b
    return runs


def seconds(b):
    """The benchmark's time per iteration in seconds (real time where it was asked for)."""
    real = b["name"].endswith("/real_time") or b["name"].endswith("/manual_time")
    return b["real_time" if real else "cpu_time"] * UNITS[b.get("time_unit", "ns")]


def show_time(s):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if s >= scale:
            return "%.3g %s" % (s / scale, unit)
    return "%.3g ns" % (s / 1e-9)


def figure(b, quantity):
    if quantity == "time":
        return seconds(b), show_time(seconds(b))
    value = b.get(quantity)
    if value is None:
        raise ValueError("no counter %r" % quantity)
    return value, "%.4g %s" % (value, quantity)


def limit(expression, runs):
    """The goal's right-hand side in the quantity's own scale, and how to show it."""
    m = re.fullmatch(r"\s*([0-9.eE+-]+)\s*(ns|us|ms|s)?\s*", expression)
    if m:
        value = float(m.group(1))
        return (value * UNITS[m.group(2)], expression.strip()) if m.group(2) else (value, expression.strip())
    m = re.fullmatch(r"\s*([0-9.eE+-]+)\s*x\s*(.+?)\s*", expression)
    if not m:
        raise ValueError("cannot read %r" % expression)
    factor, rest = float(m.group(1)), m.group(2)
    duration = re.fullmatch(r"([0-9.eE+-]+)\s*(ns|us|ms|s)", rest)
    if duration:
        return factor * float(duration.group(1)) * UNITS[duration.group(2)], expression.strip()
    other = runs.get(rest)
    if other is None:
        raise ValueError("no benchmark %r in this run" % rest)
    if "error_message" in other:
        raise ValueError("%s failed: %s" % (rest, other["error_message"]))
    return factor * seconds(other), "%s (%s)" % (expression.strip(), show_time(factor * seconds(other)))


def judge(b, runs):
    label = b.get("label", "")
    if not label.startswith("goal:"):
        return [(figure(b, "time")[1], "none declared", "")]
    rows = []
    for goal in label[len("goal:"):].split(";"):
        m = re.fullmatch(r"\s*(\w+)\s*(<=|>=)\s*(.+)", goal)
        try:
            if not m:
                raise ValueError("cannot read goal %r" % goal.strip())
            value, shown = figure(b, m.group(1))
            bound, bound_shown = limit(m.group(3), runs)
            met = value <= bound if m.group(2) == "<=" else value >= bound
            ratio = " (%.2f of the goal)" % (value / bound) if bound else ""
            rows.append((shown + ratio, "%s %s %s" % (m.group(1), m.group(2), bound_shown), "yes" if met else "NO"))
        except ValueError as e:
            rows.append(("?", goal.strip(), "NO: %s" % e))
    return rows


def failures(paths):
    failed = [(name, b["error_message"]) for name, b in load(paths).items() if "error_message" in b]
    for name, message in failed:
        print("Benchmark %s failed: %s" % (name, message), file=sys.stderr)
    return 1 if failed else 0


def main():
    if sys.argv[1] == "--failures":
        return failures(sys.argv[2:])
    out, paths = sys.argv[1], sys.argv[2:]
    runs = load(paths)
    lines = ["| Benchmark | Figure | Goal | Met |", "|---|---|---|---|"]
    missed = 0
    for name, b in runs.items():
        if "error_message" in b:
            lines.append("| %s | failed: %s | | NO |" % (name, b["error_message"]))
            missed += 1
            continue
        for shown, goal, met in judge(b, runs):
            lines.append("| %s | %s | %s | %s |" % (name, shown, goal, met))
            missed += met.startswith("NO")
    lines.append("")
    lines.append("%d goals missed." % missed if missed else "Every declared goal is met.")
    text = "\n".join(lines) + "\n"
    with open(out, "w") as f:
        f.write(text)
    print(text, end="")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
