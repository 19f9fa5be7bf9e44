#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page's start-up against a floor measured in the same run, in one headless
Chromium (tests/web/devtools.py), the pages served from 127.0.0.1, the cache off:
  web_start.py PAGE.html RUNTIME.js [--runs N]
From navigation to the first frame that shows the page: two animation frames after the page
says it is shown (the trainer's ready flag, set once its window is painted). The floor is a
page that shows one text in the same pixel face, embedded the same way, and nothing else: no
page that shows a text in that face is shown sooner. Beside it "+ runtime" shows that text
once RUNTIME.js, an empty program built as the trainer's is (bench/floor_web.cpp), has run,
started as the trainer's page starts its program, and "+ faces" a text in each of the
trainer's faces, all the faces it embeds embedded: what the trainer takes over these is its
window's own.
Interleaved, one warm-up round first; the medians, and the bytes each page is sent as (gzip,
as a server compresses it). The goal: the trainer at most 1.25 × the floor."""
import argparse
import functools
import gzip
import http.server
import json
import os
import re
import statistics
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "tests", "web"))
sys.path.insert(0, os.path.join(HERE, os.pardir, "src", "backends", "web"))
from devtools import Browser, wait_for  # noqa: E402
from make_page import program_parts  # noqa: E402

GOAL = 1.25

# Marks the first frame after the page says it is shown, in the page's own clock.
MARK_FIRST_FRAME = """
new MutationObserver((changes, observer) => {
  if (document.documentElement.dataset.ready !== 'true') return;
  observer.disconnect();
  requestAnimationFrame(() => requestAnimationFrame(() => { window.benchShownAt = performance.now(); }));
}).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
"""


# The trainer's faces as it shows them; the first is the floor's.
FACES = ('11px "MS Sans Serif"', '16px "Times New Roman"', '17px "Courier New"')


def shown_once_loaded(fonts):
    return f"""<script>Promise.all({json.dumps(fonts)}.map(font => document.fonts.load(font))).then(() =>
  requestAnimationFrame(() => {{ document.documentElement.dataset.ready = 'true'; }}));</script>"""


SHOW_FLOOR = shown_once_loaded(FACES[:1])

# The same, once the program has run, which starts when both it and the face are there; its
# WebAssembly is started as the trainer's page starts its own.
SHOW_AFTER_PROGRAM = """<script>LOADER
var face = document.fonts.load('11px "MS Sans Serif"');
var Module = { noInitialRun: true, instantiateWasm: kalvoranzInstantiate, onRuntimeInitialized: () => face.then(() => {
  Module.callMain([]);
  requestAnimationFrame(() => { document.documentElement.dataset.ready = 'true'; });
}) };</script>
<script>var kalvoranzWebAssembly = "WEBASSEMBLY";</script>
<script>PROGRAM</script>"""


def floor_page(trainer, shown=SHOW_FLOOR, every_face=False):
    """One text in the trainer's pixel face, the face embedded as the trainer embeds it; or
    one text in each of its faces, all the faces it embeds embedded."""
    family = r'"[^"]+"' if every_face else r'"MS Sans Serif"'
    faces = "".join(re.findall(r'@font-face \{ font-family: ' + family + r';[^}]*\}', trainer))
    shown_faces = FACES if every_face else FACES[:1]
    texts = "".join(f"<div style='font: {font}'>Begonnen am:</div>" for font in shown_faces)
    return f"""<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><title>Kalvoranz</title>
<style>{faces} body {{ margin: 0; }}</style></head>
<body>{texts}
{shown}
</body></html>
"""


def runtime_page(trainer, program):
    """The floor's text shown once the program (its script; its WebAssembly beside it) has run."""
    loader, webassembly, script = program_parts(program)
    # The script last: what it holds must not be taken for the placeholders.
    return floor_page(trainer, SHOW_AFTER_PROGRAM.replace("LOADER", loader).replace("WEBASSEMBLY", webassembly)
                      .replace("PROGRAM", script))


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def load_time(browser, url):
    """Milliseconds from navigation to the first frame showing the page."""
    page = browser.new_page(800, 600)
    try:
        page.call("Network.enable")
        page.call("Network.setCacheDisabled", cacheDisabled=True)
        page.call("Page.addScriptToEvaluateOnNewDocument", source=MARK_FIRST_FRAME)
        page.call("Page.navigate", url=url)
        return wait_for(f"the first frame of {url}", lambda: page.evaluate("window.benchShownAt"))
    finally:
        page.close()


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("page")
    arguments.add_argument("runtime")
    arguments.add_argument("--runs", type=int, default=20)
    options = arguments.parse_args()
    with open(options.page, encoding="utf-8") as file:
        trainer = file.read()
    folder = tempfile.mkdtemp(prefix="kalvoranz-web-bench-")
    pages = {"trainer": trainer, "floor: one text": floor_page(trainer),
             "+ runtime": runtime_page(trainer, options.runtime),
             "+ faces": floor_page(trainer, shown_once_loaded(FACES), every_face=True)}
    files = {}
    for number, (name, text) in enumerate(pages.items()):
        files[name] = f"page{number}.html"
        with open(os.path.join(folder, files[name]), "w", encoding="utf-8") as file:
            file.write(text)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    times = {name: [] for name in pages}
    with Browser() as browser:
        for round_number in range(options.runs + 1):
            for name in pages:
                taken = load_time(browser, base + files[name])
                if round_number:  # the first round warms the browser up
                    times[name].append(taken)
    server.shutdown()
    server.server_close()
    medians = {name: statistics.median(values) for name, values in times.items()}
    floor = medians["floor: one text"]
    print(f"{'page':<18}{'first frame, ms':>17}{'range':>18}{'gzip bytes':>12}{'it / floor':>12}")
    for name, values in times.items():
        size = len(gzip.compress(pages[name].encode("utf-8"), 6))
        print(f"{name:<18}{medians[name]:>17.0f}{min(values):>10.0f} – {max(values):<5.0f}{size:>12}"
              f"{medians[name] / floor:>12.2f}")
    ratio = medians["trainer"] / floor
    met = ratio <= GOAL
    print(f"The trainer over + runtime: {medians['trainer'] / medians['+ runtime']:.2f} ×,"
          f" over + faces: {medians['trainer'] / medians['+ faces']:.2f} ×")
    print(f"start-up: {ratio:.2f} × the floor (goal at most {GOAL:.2f}): {'met' if met else 'NOT met'}")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
