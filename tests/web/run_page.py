#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a test program of the control layer on the web back end: its page (with
tests/web/harness.js) opened from its file in Debian's headless Chromium, which has a
throw-away profile, the program given this one's KALVORANZ_ environment variables; what it
printed is printed, its exit status is this one's.
  run_page.py PAGE.html SECONDS   SECONDS: how long it may take
"""
import json
import os
import pathlib
import sys
import urllib.parse

from devtools import Browser
from xtools import Failed


def main():
    page_file, seconds = os.path.abspath(sys.argv[1]), float(sys.argv[2])
    name = os.path.basename(page_file)
    try:
        with Browser() as browser:
            page = browser.new_page(800, 600)
            page.call("Runtime.addBinding", name="kalvoranzTestEnded")
            settings = [("environment", f"{variable}={value}") for variable, value in os.environ.items()
                        if variable.startswith("KALVORANZ_")]
            address = f"{pathlib.Path(page_file).as_uri()}?{urllib.parse.urlencode(settings)}"
            page.call("Page.navigate", url=address)
            result = json.loads(page.next_event("Runtime.bindingCalled", f"the end of {name}", seconds)["payload"])
    except Failed as failure:
        print(f"{name}: {failure}", file=sys.stderr)
        return 1
    if result["output"]:
        print(result["output"])
    if result["errors"]:
        print(result["errors"], file=sys.stderr)
    # A status that is no exit status (a crash) is a failure too.
    return result["status"] if 0 <= result["status"] < 256 else 1


if __name__ == "__main__":
    sys.exit(main())
