#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private display session: a virtual X display, and where asked for the openbox window
manager, a D-Bus session bus, the accessibility (AT-SPI) bus and the Orca screen reader.
The one place that starts a virtual display: for the outside tests, and through its command
line for the benchmark, the fresh-machine check and the benchmark's helper test:

  display.py [--size WIDTHxHEIGHT] [--session-bus] [--server-resets] [--window-manager] -- COMMAND...
      runs COMMAND on a virtual display of its own (and with a session bus, a window manager
      of its own); COMMAND's exit status
"""
import argparse
import gettext
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from xtools import DEADLINE, Failed, tool, wait_for

# A line of Orca's debug log that says what it speaks: "SPEECH OUTPUT: 'an' {...}", with
# several voices "SPEECH OUTPUT: 'RESET'[{...}]", as it reads on by itself (say all)
# "SPEECH OUTPUT: 'Hex'".
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: ?\[?\{.*)?$", re.MULTILINE)

# The screen reader speaks German, as a German learner's does.
SCREEN_READER_LANGUAGE = "de"


def orca_says(message):
    """One of Orca's own messages (orca.messages, or its English text), as Orca says it in the
    session's language."""
    return gettext.translation("orca", "/usr/share/locale", [SCREEN_READER_LANGUAGE], fallback=True).gettext(message)


class Session:
    """A display session, ended with everything it started. While it lasts, this process's
    environment points at it, so every program started meanwhile uses it.

    server_resets: the X server regenerates when its last client leaves, as a plain Xvfb
    does; by default it keeps its state, as a desktop's server does in effect (see
    _start_display)."""

    def __init__(self, size=(1280, 1024), window_manager=False, session_bus=False, accessibility=False,
                 screen_reader=False, server_resets=False):
        self.size = size
        self.window_manager = window_manager
        self.accessibility = accessibility or screen_reader
        self.session_bus = session_bus or self.accessibility
        self.screen_reader = screen_reader
        self.server_resets = server_resets
        self.helpers = []

    def __enter__(self):
        self.saved_environment = dict(os.environ)
        self.folder = tempfile.mkdtemp(prefix="kalvoranz-session-")
        os.environ["XDG_RUNTIME_DIR"] = self.folder
        try:
            self._start_display()
            if self.session_bus:
                self._start_session_bus()
            if self.accessibility:
                self._start_accessibility()
            if self.window_manager:
                self._start_window_manager()
            if self.screen_reader:
                self._start_screen_reader()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exception):
        for helper in reversed(self.helpers):
            helper.terminate()
        for helper in reversed(self.helpers):
            try:
                helper.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                helper.kill()
                helper.wait()
        os.environ.clear()
        os.environ.update(self.saved_environment)
        shutil.rmtree(self.folder, ignore_errors=True)

    def helper(self, what, command, ready, attempts=1, announce=None, writes=(), environment=None):
        """Starts a helper, which runs until the session ends, and waits until ready() holds,
        while it runs; where it ends first, starts it again up to attempts times, showing each
        time what it wrote (its output, and the end of each file of writes), then fails.
        announce: the name of a file in the runtime folder the helper writes a line into, whose
        first line is returned. environment: variables set for the helper alone."""
        log_path = os.path.join(self.folder, what.replace(" ", "-") + ".log")
        for attempt in range(1, attempts + 1):
            announced = os.path.join(self.folder, announce) if announce else None
            fds = ()
            if announced:
                fd = os.open(announced, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
                fds = (fd,)
            with open(log_path, "w") as log:
                process = subprocess.Popen([part.replace("{fd}", str(fds[0]) if fds else "") for part in command],
                                           stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                           pass_fds=fds, env={**os.environ, **(environment or {})})
            for fd in fds:
                os.close(fd)

            def started():
                if announced:
                    with open(announced) as file:
                        line = file.readline()
                    return line.endswith("\n") and line.strip()
                return ready()
            try:
                value = wait_for(what, lambda: process.poll() is not None or started())
            except Failed:
                process.kill()
                process.wait()
                raise
            if process.poll() is None:
                self.helpers.append(process)
                return value
            said = "\n".join(f"{os.path.basename(path)}: {_end_of(path)}" for path in (log_path, *writes))
            print(f"session: {what} ended with status {process.returncode} before it was ready"
                  f" (attempt {attempt} of {attempts}); the end of what it wrote:\n{said}",
                  file=sys.stderr, flush=True)
        raise Failed(f"{what} could not be started")

    def _start_display(self):
        width, height = self.size
        # -noreset: a server resets when its last client leaves, and refuses the next one
        # meanwhile; between two runs of the program there may be no client at all, and a
        # reset makes each program pay for fresh server memory. With the screen reader, keys
        # are held until it has answered (Program.hold), however long that takes on a busy
        # machine: -r, so that no held key repeats.
        number = self.helper("the virtual display",
                             ["Xvfb", "-displayfd", "{fd}", "-screen", "0", f"{width}x{height}x24",
                              *([] if self.server_resets else ["-noreset"]), "-nolisten", "tcp",
                              *(["-r"] if self.screen_reader else [])],
                             None, announce="display")
        os.environ["DISPLAY"] = f":{number}"

    def _start_session_bus(self):
        address = self.helper("the session bus",
                              ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"], None,
                              announce="bus")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_accessibility(self):
        def bus_owned():
            return "true" in subprocess.run(
                ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                 "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", "org.a11y.Bus"],
                capture_output=True, text=True, timeout=DEADLINE).stdout
        self.helper("the accessibility bus",
                    ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], bus_owned)

    def _start_window_manager(self):
        # Ready once it announces what it supports; the scenarios activate windows through
        # _NET_ACTIVE_WINDOW. A window manager that ends at its start is the session's
        # trouble, not the program's: it is started again.
        def announced():
            return ("window id" in tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
                    and "_NET_ACTIVE_WINDOW" in tool("xprop", "-root", "_NET_SUPPORTED"))
        self.helper("the window manager", ["openbox", "--sm-disable"], announced, attempts=3)

    def _start_screen_reader(self):
        """Orca, with its preferences in a folder of the session's, saying everything it would
        say into its debug log, one line at a time (see speech_since). No speech synthesizer
        is reached, so nothing is heard and nothing waits for one."""
        preferences = os.path.join(self.folder, "orca")
        os.makedirs(preferences)
        # Orca loads this file of the user's from its preferences folder. It writes its debug
        # log through a buffer of 8 KiB; every line is to be read as it is said. A web page it
        # takes in browse mode it reads aloud as it loads, a reading that ends as the
        # synthesizer reports it spoken, so here never: the key that would stop it does only
        # that. The session's Orca does not read pages as they load.
        with open(os.path.join(preferences, "orca-customizations.py"), "w") as customizations:
            customizations.write("from orca import debug, settings\n"
                                 "if debug.debugFile:\n"
                                 "    debug.debugFile.reconfigure(line_buffering=True)\n"
                                 "settings.sayAllOnLoad = False\n")
        # Orca 51 and later read no such file: they keep their settings in GSettings, here a
        # store of the session's own (GLib's key file), which says the same.
        settings_home = os.path.join(self.folder, "settings")
        os.makedirs(os.path.join(settings_home, "glib-2.0", "settings"))
        with open(os.path.join(settings_home, "glib-2.0", "settings", "keyfile"), "w") as keyfile:
            keyfile.write("[org/gnome/orca/default/document]\nsay-all-on-load=false\n")
        # Orca refuses to start beside another Orca of the same user (another test's, say),
        # whatever session that one serves; it is waited for, never replaced.
        wait_for("the end of another Orca of this user (Orca runs once a user)", lambda: not _orcas_of_this_user())
        self.speech_log = os.path.join(self.folder, "orca-debug.log")
        os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + os.path.join(self.folder, "no-speech-synthesizer")
        # Orca ends itself (SIGKILL) where its own start hangs, as it may on a busy machine.
        self.helper("the screen reader",
                    ["orca", "--debug-file", self.speech_log, "--user-prefs", preferences, "--disable", "braille"],
                    lambda: orca_says("Screen reader on.") in self.speech_since(0), attempts=3, writes=(self.speech_log,),
                    environment={"LANGUAGE": SCREEN_READER_LANGUAGE, "GSETTINGS_BACKEND": "keyfile",
                                 "XDG_CONFIG_HOME": settings_home})

    def speech_mark(self):
        """Where the screen reader's log ends now; speech_since(mark) is what it said after."""
        return os.path.getsize(self.speech_log)

    def log_since(self, mark):
        """What the screen reader has written into its debug log since mark."""
        if not os.path.exists(self.speech_log):
            return ""
        with open(self.speech_log, "rb") as log:
            log.seek(mark)
            return log.read().decode(errors="replace")

    def speech_since(self, mark):
        """What the screen reader has said since mark, an utterance each."""
        return SPOKEN.findall(self.log_since(mark))

    def wait_to_hear(self, what, heard, mark):
        """Until heard(what the screen reader has said since mark) is true, which it returns;
        a failure names what it waited for and what was said."""
        try:
            return wait_for(f"the screen reader to say {what}", lambda: heard(self.speech_since(mark)))
        except Failed as failure:
            raise Failed(f"{failure}; it said {self.speech_since(mark)}") from None


def _end_of(path, lines=20):
    """The last lines of a file, or "nothing"."""
    try:
        with open(path, errors="replace") as file:
            return "\n".join(file.read().strip().split("\n")[-lines:]) or "nothing"
    except FileNotFoundError:
        return "nothing"


def _orcas_of_this_user():
    """The processes of this user named orca, as Orca itself looks for another instance."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/comm") as name:
                if name.read().strip() == "orca" and os.stat(f"/proc/{entry}").st_uid == os.getuid():
                    found.append(int(entry))
        except (OSError, ValueError):
            pass  # not a process, or one that has ended
    return found


def run_on_display(command, **session):
    """Runs command (a list) in a Session of its own; its exit status. An interrupt reaches
    the command as well (it is in the same process group), and the command is waited for, so
    that it can end what it started; a termination is passed on to it."""
    with Session(**session):
        child = subprocess.Popen(command)
        signal.signal(signal.SIGTERM, lambda number, frame: child.send_signal(number))
        while True:
            try:
                status = child.wait()
                return status if status >= 0 else 128 - status  # as a shell tells a signal
            except KeyboardInterrupt:
                continue


def main():
    parser = argparse.ArgumentParser(description="Runs a command on a virtual display of its own.")
    parser.add_argument("--size", default="1024x768", help="the screen's size, WIDTHxHEIGHT")
    parser.add_argument("--session-bus", action="store_true", help="a D-Bus session bus as well")
    parser.add_argument("--server-resets", action="store_true",
                        help="the X server regenerates when its last client leaves")
    parser.add_argument("--window-manager", action="store_true", help="the openbox window manager as well")
    parser.add_argument("command", nargs="+")
    options = parser.parse_args()
    size = tuple(int(v) for v in options.size.split("x"))
    try:
        return run_on_display(options.command, size=size, session_bus=options.session_bus,
                              server_resets=options.server_resets, window_manager=options.window_manager)
    except Failed as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
