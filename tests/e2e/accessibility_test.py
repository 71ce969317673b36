#!/usr/bin/python3
"""The window as a screen reader meets it, through the AT-SPI bus.

Starts an X server, a D-Bus session and the AT-SPI bus of its own, then the
program with Qt's accessibility on, and uses it the way assistive
technology does: reads the names and roles, types through EditableText,
ticks and presses through Action, and reads the swatches' colour; presses
made while the colour chooser is open do nothing.

Usage: accessibility_test.py PATH-TO-VELUNARI
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

VELUNARI = sys.argv.pop(1) if len(sys.argv) > 1 else "velunari"
TIMEOUT = 15


def wait_until(condition, what, timeout=TIMEOUT):
    """Polls condition until it gives something true; fails saying what."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("gave up waiting: " + what)


class Session:
    """Xvfb, a D-Bus session with the AT-SPI bus, and the program. Ends each
    process it started, with what that started, by its process group."""

    def __init__(self):
        self.started = []
        self.home = tempfile.TemporaryDirectory()
        runtime = os.path.join(self.home.name, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {
            "HOME": self.home.name,
            "XDG_RUNTIME_DIR": runtime,
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "LANG": "C.UTF-8",
            "GSETTINGS_BACKEND": "memory",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        # -noreset: a server that resets as its last client leaves turns away
        # whoever connects meanwhile.
        server = self.start(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], stdout=subprocess.PIPE)
        self.env["DISPLAY"] = ":" + server.stdout.readline().decode().strip()
        if self.env["DISPLAY"] == ":":
            raise AssertionError("Xvfb did not start")
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise AssertionError("the D-Bus session did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_until(lambda: self.run(["dbus-send", "--session", "--print-reply",
                                     "--dest=org.a11y.Bus", "/org/a11y/bus",
                                     "org.a11y.Bus.GetAddress"]),
                   "the AT-SPI bus (at-spi-bus-launcher) to answer")
        self.program = self.start([VELUNARI], extra={
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb"})

    def start(self, command, extra=None, stdout=subprocess.DEVNULL):
        process = subprocess.Popen(command, env=dict(self.env, **(extra or {})),
                                   stdout=stdout, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        self.started.append(process)
        return process

    def run(self, command, stdin=None):
        done = subprocess.run(command, env=self.env, input=stdin, capture_output=True,
                              timeout=TIMEOUT)
        return done.stdout if done.returncode == 0 else b""

    def clipboard(self):
        return self.run(["xclip", "-selection", "clipboard", "-o"])

    def end(self):
        for process in reversed(self.started):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
            if process.stdout is not None:
                process.stdout.close()
        self.home.cleanup()


SESSION = Session()
# pyatspi finds the bus through the session's environment when imported.
os.environ.update(SESSION.env)
# pyatspi calls libatspi functions that newer libatspi marks deprecated.
warnings.filterwarnings("ignore", category=DeprecationWarning)
import pyatspi  # noqa: E402


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def window():
    def find():
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == "Velunari":
                for frame in application:
                    if frame is not None and frame.name == "Velunari":
                        return frame
        return None
    return wait_until(find, "the program's window on the AT-SPI bus")


def control(name):
    for child in descendants(window()):
        if child.name == name:
            return child
    raise AssertionError("no control named " + name)


def choosers():
    """The colour choosers the program shows, as the bus tells them."""
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == "Velunari":
            return [frame for frame in application
                    if frame is not None and frame.name == "色を選択"
                    and frame.getState().contains(pyatspi.STATE_SHOWING)]
    return []


def do_action(accessible, action_name):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if action_name not in names:
        raise AssertionError(f"{accessible.name} has no action {action_name}: {names}")
    action.doAction(names.index(action_name))


def pick_in_open_chooser(colour):
    """Types colour ("#rrggbb") into the colour chooser once X shows it, and
    presses OK, as a person with the keyboard would."""
    dialog = wait_until(lambda: SESSION.run(["xdotool", "search", "--onlyvisible",
                                             "--name", "^色を選択$"]).split(),
                        "the colour chooser to be shown")[0]
    SESSION.run(["xdotool", "mousemove", "--window", dialog.decode(), "20", "20"])
    SESSION.run(["xdotool", "key", "--clearmodifiers", "alt+h"])
    SESSION.run(["xdotool", "type", "--delay", "20", colour])
    SESSION.run(["xdotool", "key", "--clearmodifiers", "Return"])


class AccessibilityTest(unittest.TestCase):
    """One session for all: the tests run in the order of their numbers."""

    def test_1_controls_have_their_names_and_roles(self):
        # The roles themselves: their names are AT-SPI's to choose (2.56
        # calls a push button "button").
        roles = {child.name: child.getRole() for child in descendants(window())}
        self.assertEqual(roles.get("テキスト"), pyatspi.ROLE_TEXT)
        self.assertEqual(roles.get("ハート"), pyatspi.ROLE_CHECK_BOX)
        self.assertEqual(roles.get("開始色"), pyatspi.ROLE_COLOR_CHOOSER)
        self.assertEqual(roles.get("終了色"), pyatspi.ROLE_COLOR_CHOOSER)
        self.assertEqual(roles.get("ＧＯ"), pyatspi.ROLE_PUSH_BUTTON)

    def test_2_text_heart_and_go_through_assistive_technology(self):
        self.assertTrue(control("テキスト").queryEditableText().setTextContents("あい"))
        do_action(control("ハート"), "Toggle")
        wait_until(lambda: control("ハート").getState().contains(pyatspi.STATE_CHECKED),
                   "the heart box to be ticked")
        do_action(control("ＧＯ"), "Press")
        markup = ("<FONT COLOR=#0F0000>あ</FONT><FONT COLOR=#0F0000>い</FONT>"
                  '<FONT FACE="Symbol" color=#0F0000>♥</FONT>').encode()
        wait_until(lambda: SESSION.clipboard() == markup, "the markup on the clipboard")
        self.assertEqual(control("テキスト").queryText().getText(0, -1), "")

    def test_3_swatch_tells_its_color_and_opens_the_chooser(self):
        self.assertEqual(control("開始色").description, "既定の色（#0F0000）")
        self.assertEqual(control("終了色").description, "既定の色（#0F0000）")
        do_action(control("開始色"), "Press")
        pick_in_open_chooser("#ff0000")
        wait_until(lambda: control("開始色").description == "#FF0000",
                   "the start swatch to tell #FF0000")
        self.assertEqual(control("終了色").description, "既定の色（#0F0000）")

    def test_4_presses_while_the_chooser_is_open_do_nothing(self):
        # A screen reader's presses are queued: the second one runs while the
        # chooser the first opened is open, where no click reaches a swatch.
        do_action(control("終了色"), "Press")
        do_action(control("終了色"), "Press")
        wait_until(choosers, "the colour chooser to open")
        do_action(control("開始色"), "Press")
        # Asked after the presses have run in the program.
        self.assertEqual(control("開始色").description, "#FF0000")
        self.assertEqual(len(choosers()), 1, "one colour chooser, not one for each press")
        pick_in_open_chooser("#0000ff")
        wait_until(lambda: control("終了色").description == "#0000FF",
                   "the end swatch to tell #0000FF")
        self.assertEqual(choosers(), [])
        self.assertEqual(control("開始色").description, "#FF0000")
        self.assertEqual(control("終了色").description, "#0000FF")


if __name__ == "__main__":
    try:
        # warnings=False keeps the filter above; unittest would reset it.
        result = unittest.main(exit=False, verbosity=2, warnings=False).result
    finally:
        SESSION.end()
    sys.exit(0 if result.wasSuccessful() else 1)
