#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up, memory and click latency of the trainer beside its floors and the programs people
use instead, and whether the goals are met.

compare.py SETTLE PROGRAM FLOOR [--runs N] [--clicks N]
Runs on the current X display (bench/run.sh gives it a virtual one). The programs start
interleaved (ours, then the floors and each reference, round after round), one warm-up round
first. The floors are Qt windows of the trainer's size: "empty Qt" shows nothing, "Qt +
label" one label in the default font. With the toolkit a system library, no Qt program with
a window can start faster or smaller than the first, and none that shows text faster or
smaller than the second, the floor the goals are measured against.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys

# Where the trainer's controls are: the one description the outside tests use too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "outside"))
import layout  # noqa: E402


def measure(settle, command, extra=()):
    result = subprocess.run([settle, *extra, *command], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]}: {result.stderr.strip()}")
    return {key: float(value) for key, value in (pair.split("=") for pair in result.stdout.split())}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("settle")
    parser.add_argument("program")
    parser.add_argument("floor")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--clicks", type=int, default=200)
    options = parser.parse_args()

    programs = {"kalvoranz": [options.program], "Qt + label": [options.floor, "label"],
                "empty Qt": [options.floor], "xcalc": ["xcalc"], "xlogo": ["xlogo"]}
    if shutil.which("galculator"):
        programs["galculator"] = ["galculator"]
    samples = {name: [] for name in programs}
    for round_number in range(options.runs + 1):
        for name, command in programs.items():
            sample = measure(options.settle, command)
            if round_number > 0:  # the first round only warms the caches
                samples[name].append(sample)

    def median_of(name, key):
        return statistics.median(s[key] for s in samples[name])

    ours = median_of("kalvoranz", "settled_ms")
    floor = median_of("Qt + label", "settled_ms")
    print(f"Settled first window and peak memory, {options.runs} runs each, interleaved;"
          " the floor is Qt + label:")
    print(f"{'program':<12} {'settled ms (median)':>20} {'min-max':>14} {'VmHWM MiB':>10}"
          f" {'ours / it':>10} {'it / floor':>11}")
    for name, runs in samples.items():
        settled = [s["settled_ms"] for s in runs]
        median = statistics.median(settled)
        memory = median_of(name, "vmhwm_kib") / 1024
        print(f"{name:<12} {median:>20.1f} {min(settled):>6.1f}-{max(settled):<7.1f} {memory:>10.1f}"
              f" {ours / median:>10.2f} {median / floor:>11.2f}")

    # Click the button "0" and watch its lamp: the rightmost column.
    button = layout.centre(layout.bit_button(0))
    lamp, _ = layout.lamp(0)
    clicks = measure(options.settle, programs["kalvoranz"],
                     ["--click", *map(str, button), "--watch", *map(str, lamp), "--count", str(options.clicks)])
    first_text_ms = floor - median_of("empty Qt", "settled_ms")
    first_text_mib = (median_of("Qt + label", "vmhwm_kib") - median_of("empty Qt", "vmhwm_kib")) / 1024
    print(f"The first text (Qt + label over empty Qt): {first_text_ms:+.1f} ms, {first_text_mib:+.1f} MiB")
    print(f"Click to lamp repaint, {options.clicks} clicks: median {clicks['click_ms']:.2f} ms,"
          f" 99th percentile {clicks['click_p99_ms']:.2f} ms, max {clicks['click_max_ms']:.2f} ms")

    memory_over_floor = (median_of("kalvoranz", "vmhwm_kib") - median_of("Qt + label", "vmhwm_kib")) / 1024
    goals = [
        ("start-up, ours / Qt + label", f"{ours / floor:.2f}", "at most 1.10", ours / floor <= 1.10),
        ("peak memory over Qt + label", f"{memory_over_floor:+.1f} MiB", "at most +2.0 MiB",
         memory_over_floor <= 2.0),
        ("click to lamp repaint, median", f"{clicks['click_ms']:.2f} ms", "at most 1.50 ms",
         clicks["click_ms"] <= 1.5),
    ]
    print("Goals:")
    for what, seen, goal, met in goals:
        print(f"  {what:<31} {seen:>10}  (goal {goal}): {'met' if met else 'NOT MET'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
