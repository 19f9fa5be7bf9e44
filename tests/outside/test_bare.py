#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on a bare virtual display of 1024 × 768 and nothing else: where the window
opens without a window manager, its pixels against the reference pictures, starts with odd
argument lists, environments and no display at all. See scenario.py for how to run it.
"""
import glob
import os
import random
import subprocess
import tempfile

from expectations import CLASSIC_CLIENT
from scenario import (SessionTest, a_held_button_is_drawn_sunken, escape_during_a_press_resets,
                      expect_reference, looks_like_its_reference_pictures, main, rows, with_trainer)
from xtools import DEADLINE, SILVER, Failed, expect, tool, wait_for

def opens_at_its_place(t):
    # No window manager, so no frame: the classic frame is assumed around the client area.
    expect("client area", t.client(), CLASSIC_CLIENT)
    expect("lamps at start", t.lamps(), {bit: SILVER for bit in range(8)})
    expect("the panel's right edge", t.pixel(530, 200), SILVER)


def messages_after_start_up(t):
    """Qt's messages are held while the display opens, and screen-reader noise is dropped;
    anything Qt says once the window is up still reaches standard error, here the pointer
    events that the logging rules of the environment ask for."""
    t.switch(7, True)
    wait_for("Qt's message about the pointer's press after start-up",
             lambda: "qt.qpa.input.events: XI2 mouse press" in t.stderr())


def the_same_window_with(arguments):
    """Whatever the arguments (or with no argument vector at all), the same window, which c
    ends silently."""
    def scenario(t):
        expect("client area", t.client(), CLASSIC_CLIENT)
        expect_reference(t, "start")
        t.key("c")
        t.expect_silent_end()
    return with_trainer(scenario, arguments=arguments)


def random_argument_lists():
    """Random lists of the toolkit's options, their values and arbitrary bytes."""
    pool = ["-style", "windows", "fusion", "-stylesheet", "-platform", "xcb", "minimal", "-platformtheme",
            "gtk3", "-reverse", "-display", ":99", "-session", "-widgetcount", "-qmljsdebugger", "-plugin",
            "-dialogs", "-nograb", "-sync", "-fontengine", "--", "-", "%s%n%x", "../../../etc/passwd"]
    generator = random.Random(20261215)
    for row in range(6):
        arguments = []
        for _ in range(generator.randint(1, 11)):
            if generator.randrange(4) == 0:
                arguments.append(bytes(generator.randint(1, 255) for _ in range(generator.randint(1, 7))))
            else:
                arguments.append(generator.choice(pool))
        yield f"random {row}", arguments


ARGUMENT_LISTS = [
    ("style", ["-style", "fusion"]),
    ("style sheet", ["-stylesheet", "/nonexistent.qss"]),
    ("reverse layout", ["-reverse"]),
    ("other platform", ["-platform", "offscreen"]),
    ("geometry", ["-geometry", "10x10+0+0", "-qwindowgeometry", "10x10+0+0"]),
    ("title and font", ["-qwindowtitle", "X", "-title", "X", "-fn", "fixed"]),
    ("help and version", ["--help", "--version", "-h"]),
    ("very long", ["A" * 100000]),
    ("thousands", ["-reverse"] * 5000),
    ("not UTF-8", [b"\xff\xfe\x80", "-style", b"\xc3\x28"]),
    ("empty strings", ["", "", "-style", ""]),
    *random_argument_lists(),
    ("no argument vector at all", None),
]


def runtime_folder(state):
    """Without a runtime folder (a root shell, su, ssh) nothing is wrong for this program, so
    it says nothing. A fault of the session's folder is the toolkit's to report, and the
    program hides none of it: it writes what a plain Qt window writes there, whatever this
    release of Qt has to say (Qt 6.4 names the wrong permissions, later releases keep quiet)."""
    def run(test):
        plain_qt = os.environ.get("KALVORANZ_PLAIN_QT")
        if state == "open to others" and not plain_qt:
            test.skipTest("needs a plain Qt window to compare with (KALVORANZ_PLAIN_QT)")
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o755)
            variables = {"XDG_RUNTIME_DIR": None if state == "none set" else folder}
            t = test.trainer(environment=variables)
            t.key("c")
            expect("exit status", t.exit_code(), 0)
            expected = "" if state == "none set" else what_plain_qt_writes(plain_qt, folder)
            expect("what the program wrote", t.stderr(), expected)
    return run


def what_plain_qt_writes(plain_qt, folder):
    """What a plain Qt window (bench/floor.cpp) writes until its window is shown, with the
    runtime folder given."""
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen([plain_qt], env=dict(os.environ, XDG_RUNTIME_DIR=folder),
                                   stdout=subprocess.DEVNULL, stderr=errors)
        try:
            def shown():
                if process.poll() is not None:
                    raise Failed(f"the plain Qt window ended with status {process.returncode}")
                # Found by its class: it sets neither a process id nor a plain name to search by.
                return tool("xdotool", "search", "--onlyvisible", "--classname", "^floor$", may_find_nothing=True)
            wait_for("the plain Qt window", shown)
        finally:
            process.kill()
            process.wait()
        errors.seek(0)
        return errors.read().decode(errors="replace").strip()


def wayland_installed():
    return bool(glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland*.so"))


def no_display_cases():
    """(name, environment, line): where no display can be opened, one line says which one
    was asked for and why it failed. {unused} stands for a display no server has, {working}
    for the session's."""
    prefix = "kalvoranz: no display could be opened: "
    installed = wayland_installed()
    plugin_missing = "needs Qt's Wayland platform plug-in (package qt6-wayland)"
    return [
        ("an X display without a server", {"DISPLAY": ":{unused}"},
         prefix + 'the X display ":{unused}" does not answer'),
        ("a Wayland session without a compositor and without X",
         {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-kalvoranz"},
         prefix + 'no X display is set (DISPLAY is empty), and the Wayland display "wayland-kalvoranz" '
         + ("does not answer" if installed else plugin_missing)),
        # The X display works here; the line must not blame it.
        ("QT_QPA_PLATFORM naming a platform Qt does not have", {"DISPLAY": "{working}", "QT_QPA_PLATFORM": "bogus"},
         prefix + 'the platform "bogus" that QT_QPA_PLATFORM names is not installed'),
        # An entry's options after the colon are not part of the platform's name.
        ("QT_QPA_PLATFORM naming one with options", {"DISPLAY": "{working}", "QT_QPA_PLATFORM": "bogus:fontengine=freetype"},
         prefix + 'the platform "bogus" that QT_QPA_PLATFORM names is not installed'),
        ("QT_QPA_PLATFORM naming Wayland, without a compositor", {"DISPLAY": "{working}", "QT_QPA_PLATFORM": "wayland"},
         prefix + ('QT_QPA_PLATFORM names "wayland", and the Wayland display "wayland-0" does not answer'
                   if installed else f'the platform "wayland" that QT_QPA_PLATFORM names {plugin_missing}')),
    ]


def says_no_display(environment, line):
    """Where no display can be opened, one line says which one was asked for and why it
    failed, and the program ends with status 1 instead of aborting."""
    def run(test):
        unused = 900
        while os.path.exists(f"/tmp/.X11-unix/X{unused}"):
            unused += 1
        displays = {"unused": unused, "working": os.environ["DISPLAY"]}
        variables = {name: value for name, value in os.environ.items()
                     if name not in ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE")}
        variables.update({name: value.format(**displays) for name, value in environment.items()})
        # A runtime folder of its own, so that no compositor of this machine answers.
        with tempfile.TemporaryDirectory() as runtime:
            os.chmod(runtime, 0o700)
            variables["XDG_RUNTIME_DIR"] = runtime
            try:
                result = subprocess.run([test.program], env=variables, capture_output=True, timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                raise Failed(f"the program still ran after {DEADLINE:.0f} s") from None
        expect("exit status", result.returncode, 1)
        expect("what the program wrote", result.stderr.decode(errors="replace"), line.format(**displays) + "\n")
    return run


@rows([
    ("opens at its place", with_trainer(opens_at_its_place)),
    ("looks like its reference pictures", with_trainer(looks_like_its_reference_pictures)),
    ("Esc during a press resets", with_trainer(escape_during_a_press_resets)),
    ("a held button is drawn sunken", with_trainer(a_held_button_is_drawn_sunken)),
    ("messages after start-up reach standard error",
     with_trainer(messages_after_start_up, environment={"QT_LOGGING_RULES": "qt.qpa.input.events=true"})),
    *[(f"the same window with arguments: {name}", the_same_window_with(arguments))
      for name, arguments in ARGUMENT_LISTS],
    *[(f"runtime folder: {state}", runtime_folder(state)) for state in ("none set", "open to others")],
    *[(f"without a display: {name}", says_no_display(environment, line))
      for name, environment, line in no_display_cases()],
])
class BareDisplay(SessionTest):
    SESSION = {"size": (1024, 768)}


if __name__ == "__main__":
    main()
