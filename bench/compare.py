#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up, memory and click latency of the trainer beside the programs people use instead.

compare.py SETTLE PROGRAM [--runs N] [--clicks N]
Runs on the current X display (bench/run.sh gives it a virtual one). The programs start
interleaved (ours, then each reference, round after round), one warm-up round first.
"""
import argparse
import shutil
import statistics
import subprocess
import sys


def measure(settle, command, extra=()):
    result = subprocess.run([settle, *extra, *command], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]}: {result.stderr.strip()}")
    return {key: float(value) for key, value in (pair.split("=") for pair in result.stdout.split())}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("settle")
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--clicks", type=int, default=200)
    options = parser.parse_args()

    programs = {"kalvoranz": [options.program], "xcalc": ["xcalc"], "xlogo": ["xlogo"]}
    if shutil.which("galculator"):
        programs["galculator"] = ["galculator"]
    samples = {name: [] for name in programs}
    for round_number in range(options.runs + 1):
        for name, command in programs.items():
            sample = measure(options.settle, command)
            if round_number > 0:  # the first round only warms the caches
                samples[name].append(sample)

    ours = statistics.median(s["settled_ms"] for s in samples["kalvoranz"])
    print(f"Settled first window and peak memory, {options.runs} runs each, interleaved:")
    print(f"{'program':<12} {'settled ms (median)':>20} {'min-max':>14} {'VmHWM MiB':>10} {'ours / it':>10}")
    for name, runs in samples.items():
        settled = [s["settled_ms"] for s in runs]
        median = statistics.median(settled)
        memory = statistics.median(s["vmhwm_kib"] for s in runs) / 1024
        print(f"{name:<12} {median:>20.1f} {min(settled):>6.1f}-{max(settled):<7.1f} {memory:>10.1f}"
              f" {ours / median:>10.2f}")

    # Click the button "0" and watch its lamp: the rightmost column.
    clicks = measure(options.settle, programs["kalvoranz"],
                     ["--click", str(40 + 34 * 7 + 15), "57", "--watch", str(53 + 34 * 7), "112",
                      "--count", str(options.clicks)])
    print(f"Click to lamp repaint, {options.clicks} clicks: median {clicks['click_ms']:.2f} ms,"
          f" max {clicks['click_max_ms']:.2f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
