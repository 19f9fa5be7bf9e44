#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up, memory and click latency of the trainer beside its floors and the programs people
use instead, and whether the goals are met.

compare.py SETTLE PROGRAM FLOOR [--wine PROGRAM.exe FLOOR.exe] [--runs N] [--clicks N]
Runs on the current X display (bench/run.sh gives it a virtual one). The programs start
interleaved (ours, then the floors and each reference, round after round), one warm-up round
first. The floors are Qt windows of the trainer's size: "empty Qt" shows nothing, "Qt +
label" one label in the default font. With the toolkit a system library, no Qt program with
a window can start faster or smaller than the first, and none that shows text faster or
smaller than the second, the floor the goals are measured against.

With --wine, the Windows build starts under Wine, in a prefix made for the run, beside a
Win32 window with one text (bench/floor_win32.cpp). Under Wine a time says nothing about
Windows: only the ratio counts.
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
from wine import WinePrefix  # noqa: E402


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
    parser.add_argument("--wine", nargs=2, metavar=("PROGRAM.exe", "FLOOR.exe"))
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

    first_text_ms = floor - median_of("empty Qt", "settled_ms")
    first_text_mib = (median_of("Qt + label", "vmhwm_kib") - median_of("empty Qt", "vmhwm_kib")) / 1024
    print(f"The first text (Qt + label over empty Qt): {first_text_ms:+.1f} ms, {first_text_mib:+.1f} MiB")

    # Click the button "0" and watch its lamp, the rightmost column; the click floors have a
    # button and a square there. In rounds, interleaved, as the start-ups.
    button = layout.bit_button(0)
    lamp, _ = layout.lamp(0)
    click_floor = [options.floor, "click", *map(str, button), *map(str, lamp)]
    clickers = {"kalvoranz": [options.program], "Qt click + label": click_floor + ["label"],
                "Qt click": click_floor}
    rounds = 5
    click_runs = {name: [] for name in clickers}
    for _ in range(rounds):
        for name, command in clickers.items():
            click_runs[name].append(measure(options.settle, command, [
                "--click", *map(str, layout.centre(button)), "--watch", *map(str, lamp),
                "--count", str(max(1, options.clicks // rounds))]))

    def click_median(name, key):
        return statistics.median(run[key] for run in click_runs[name])
    print(f"Click to repaint, {options.clicks} clicks each in {rounds} interleaved rounds"
          " (the median of the rounds' medians and of their 99th percentiles):")
    print(f"{'program':<17} {'median ms':>10} {'p99 ms':>8} {'ours / it':>10}")
    ours_click = click_median("kalvoranz", "click_ms")
    for name in clickers:
        median = click_median(name, "click_ms")
        print(f"{name:<17} {median:>10.2f} {click_median(name, 'click_p99_ms'):>8.2f} {ours_click / median:>10.2f}")
    click_ratio = ours_click / click_median("Qt click + label", "click_ms")

    memory_over_floor = (median_of("kalvoranz", "vmhwm_kib") - median_of("Qt + label", "vmhwm_kib")) / 1024
    goals = [
        ("start-up, ours / Qt + label", f"{ours / floor:.2f}", "at most 1.10", ours / floor <= 1.10),
        ("peak memory over Qt + label", f"{memory_over_floor:+.1f} MiB", "at most +2.0 MiB",
         memory_over_floor <= 2.0),
        ("click to repaint, ours / floor", f"{click_ratio:.2f}", "at most 1.10", click_ratio <= 1.10),
    ]
    if options.wine:
        goals.append(wine_start_up(options))
    print("Goals:")
    for what, seen, goal, met in goals:
        print(f"  {what:<31} {seen:>10}  (goal {goal}): {'met' if met else 'NOT MET (see bench/README.md)'}")
    return 0


def wine_start_up(options):
    """The Windows build's start-up and memory under Wine beside its floor, interleaved as
    above; the goal's row."""
    program, floor = (os.path.abspath(path) for path in options.wine)
    with WinePrefix() as prefix:
        variables = [f"{name}={value}" for name, value in prefix.settings().items()]
        programs = {"kalvoranz.exe": ["env", *variables, "wine", program],
                    "Win32 + text": ["env", *variables, "wine", floor],
                    "Win32 + controls": ["env", *variables, "wine", floor, "--controls"],
                    "+ COM, oleacc": ["env", *variables, "wine", floor, "--controls", "--com"]}
        samples = {name: [] for name in programs}
        for round_number in range(options.runs + 1):
            for name, command in programs.items():
                sample = measure(options.settle, command)
                if round_number > 0:
                    samples[name].append(sample)
    print(f"Under Wine, {options.runs} runs each, interleaved; the floor is Win32 + text:")
    print(f"{'program':<16} {'settled ms (median)':>20} {'min-max':>14} {'VmHWM MiB':>10} {'it / floor':>11}")
    medians = {name: statistics.median(s["settled_ms"] for s in runs) for name, runs in samples.items()}
    for name, runs in samples.items():
        settled = [s["settled_ms"] for s in runs]
        memory = statistics.median(s["vmhwm_kib"] for s in runs) / 1024
        print(f"{name:<16} {medians[name]:>20.1f} {min(settled):>6.1f}-{max(settled):<7.1f} {memory:>10.1f}"
              f" {medians[name] / medians['Win32 + text']:>11.2f}")
    print(f"The trainer's windows, fonts and texts (Win32 + controls over Win32 + text):"
          f" {medians['Win32 + controls'] / medians['Win32 + text']:.2f} ×; kalvoranz.exe over Win32 + controls:"
          f" {medians['kalvoranz.exe'] / medians['Win32 + controls']:.2f} ×; over those with COM and oleacc:"
          f" {medians['kalvoranz.exe'] / medians['+ COM, oleacc']:.2f} ×")
    ratio = medians["kalvoranz.exe"] / medians["Win32 + text"]
    return ("Wine start-up, ours / Win32 + text", f"{ratio:.2f}", "at most 1.10", ratio <= 1.10)


if __name__ == "__main__":
    sys.exit(main())
