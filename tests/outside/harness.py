#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The outside tests' tools for scripts: the install check, the fresh-machine check and the
screenshot script.

  harness.py open-and-close [--own-display] [--limit SECONDS] [--output FILE] -- COMMAND...
      runs COMMAND, waits for the window Kalvoranz, types c and requires that COMMAND ends
      with status 0; on this display (DISPLAY), or on a virtual one of its own; what
      COMMAND writes goes to FILE where given
  harness.py picture [--scale SCALE] PROGRAM OUTPUT
      saves the window's client area, after the bits 7, 5, 3 and 1 were clicked, as OUTPUT
"""
import argparse
import os
import subprocess
import sys
import time

from display import Session
from xtools import DEADLINE, Failed, expect, find_window, tool, wait_for


def _tell(line):
    print(line, flush=True)


def open_and_close(command, limit, output=None, environment=None, say=_tell):
    """Runs command (a list; in the environment where given), waits up to limit seconds for
    the window Kalvoranz of any process on this display, types c into it, and requires
    command to end with status 0. What command writes goes to the file output where given;
    what happens is told to say."""
    started = time.monotonic()
    log = open(output, "wb") if output else None
    process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL, stdout=log,
                               stderr=subprocess.STDOUT if log else None)
    try:
        def window():
            if process.poll() is not None:
                raise Failed(f"{command[0]} ended with status {process.returncode} before the window appeared")
            return find_window()
        found = wait_for("the window Kalvoranz", window, timeout=limit)
        say(f"the window Kalvoranz appeared {time.monotonic() - started:.0f} s after the start")
        # No window manager is needed: the window is given the focus directly.
        tool("xdotool", "windowfocus", "--sync", found, "key", "c")
        try:
            status = process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failed(f"timed out after {DEADLINE:.0f} s waiting for the program to end after c") from None
        expect("exit status after c", status, 0)
        say("c ended the program with status 0")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        if log:
            log.close()


def save_picture(program, scale, output):
    """The client area after the bits 7, 5, 3 and 1 were clicked, at a scale factor."""
    # Here, not at the top: open-and-close also runs where the accessibility client's Python
    # modules are not installed (the fresh-machine check's host).
    from program import Program
    size = (1024 * scale, 768 * scale) if scale > 1 else (1024, 768)
    with Session(size=size) as session:
        os.environ["QT_SCALE_FACTOR"] = str(scale)
        with Program(session, program) as trainer:
            for bit in (7, 5, 3, 1):
                trainer.switch(bit, True)
            tool("xdotool", "mousemove", "0", "0")
            trainer.screenshot().save(output)


def main():
    parser = argparse.ArgumentParser(description="Drives the program from outside.")
    commands = parser.add_subparsers(dest="command", required=True)
    opening = commands.add_parser("open-and-close")
    opening.add_argument("--own-display", action="store_true")
    opening.add_argument("--limit", type=float, default=DEADLINE)
    opening.add_argument("--output")
    opening.add_argument("program", nargs="+")
    picture = commands.add_parser("picture")
    picture.add_argument("--scale", type=int, default=1)
    picture.add_argument("program")
    picture.add_argument("output")
    options = parser.parse_args()
    try:
        if options.command == "open-and-close":
            if options.own_display:
                with Session(size=(1024, 768)):
                    open_and_close(options.program, options.limit, options.output)
            else:
                open_and_close(options.program, options.limit, options.output)
        else:
            save_picture(options.program, options.scale, options.output)
    except Failed as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
