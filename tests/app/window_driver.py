#!/usr/bin/env python3
"""Drives the real program's main window on an X server, as a user does, with xdotool.

Run under xvfb-run (DISPLAY must be set). Xvfb has no window manager: the program places its own
window, keyboard focus is given with `xdotool windowfocus`, and the window is closed with the
WM_DELETE_WINDOW message of close_window.py.

  window_driver.py session <orvella> <output folder> [<locale> <locale folder>]
      Ticks the analysis box and "Collect samples", waits a few samples, saves with Ctrl+S, opens
      that file with File > Open..., saves it again with File > Save Data As... into the output
      folder, opens and closes the about box twice from the keyboard alone and closes the window.
      Prints one JSON object: the saved file, the file saved again, the run's start and end (Unix
      seconds) and the program's exit code. The program runs in the locale C.UTF-8, or in
      <locale> (LC_ALL) found in <locale folder> (LOCPATH).

  window_driver.py sizelimit <orvella> <output folder>
      Ticks both boxes, waits a few samples, stops sampling, limits the program's files to 64
      bytes (fewer than its points take) and saves with File > Save Data As... over target.txt
      in the output folder, which must bring the program's error box; answers it, lifts the
      limit, saves again as after.txt there and closes the window. Prints one JSON object: the
      file saved after and the program's exit code.

  window_driver.py longrun <orvella> <seconds> <stats file>
      Ticks both boxes, lets the program run for that long, closes it and prints a report:
      frames handled and dropped, worker CPU time per frame, resident memory at start and end.
      Exits 1 when a frame was dropped or memory grew beyond the chart's points plus 5 %.

The camera comes from ORVELLA_CAMERA, which the caller sets.
"""
import json
import os
import re
import resource
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "Orvella Version 2.0"

# Places on the form (TfrmMain.ui), relative to their panels. The right-hand panel keeps its
# width of 450 at the window's right edge below the menu bar; the bottom panel keeps its height
# of 69 at the window's bottom edge. A click 8 pixels into a check box hits its box.
CLIENT_HEIGHT = 679
RIGHT_PANEL_WIDTH = 450
BOTTOM_PANEL_HEIGHT = 69
CB_FILTER = (167 + 8, 226 + 8)
CB_COLLECT_DATA = (383 + 8, 29 + 8)

DEFAULT_NAME = re.compile(r"^\d{6}-\d{6}(AM|PM)\.txt$")
# The caption of the program's error box: the application's title, made from the executable's
# name. The menus' windows carry the same name; the window that follows a file dialog is the box.
ERROR_BOX_TITLE = "orvella"


class DriverError(Exception):
    pass


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise DriverError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
    return result.stdout.strip()


def poll(condition, timeout, what):
    """Calls condition until it returns something true; raises after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DriverError(f"timed out waiting for {what}")
        time.sleep(0.05)


def visible_windows(pid):
    """{window id: title} of the program's visible top-level windows."""
    out = xdotool("search", "--onlyvisible", "--pid", pid, "--name", ".", check=False)
    windows = {}
    for line in out.splitlines():
        name = xdotool("getwindowname", line, check=False)
        windows[int(line)] = name
    return windows


class Program:
    def __init__(self, binary, extra_env=None):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)  # the real X server, not offscreen
        # Known date, time and number texts: month first, "/" and ":", AM and PM, "." decimal.
        env["LC_ALL"] = "C.UTF-8"
        env.update(extra_env or {})
        # restore_signals gives the program SIGPIPE and SIGXFSZ at their defaults whatever the
        # caller ignores, so only the program's own start-up decides what they do.
        self.process = subprocess.Popen([binary], env=env, restore_signals=True)
        self.pid = self.process.pid
        self.window = None

    def wait_for_window(self, timeout=20):
        def found():
            if self.process.poll() is not None:
                raise DriverError(f"the program ended at start with {self.process.returncode}")
            for window, name in visible_windows(self.pid).items():
                if name == TITLE:
                    return window
            return None

        self.window = poll(found, timeout, "the main window")
        # The window places itself once shown; wait until its size is the form's.
        poll(lambda: self.geometry()[3] >= CLIENT_HEIGHT, 10, "the window's size")
        return self.window

    def geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, x, y):
        xdotool("mousemove", "--window", self.window, x, y, "click", 1)

    def click_in_right_panel(self, place):
        _, _, width, height = self.geometry()
        menu_height = height - CLIENT_HEIGHT
        self.click(width - RIGHT_PANEL_WIDTH + place[0], menu_height + place[1])

    def click_in_bottom_panel(self, place):
        _, _, _, height = self.geometry()
        self.click(place[0], height - BOTTOM_PANEL_HEIGHT + place[1])

    def focus(self, window=None):
        xdotool("windowfocus", "--sync", window or self.window)
        # Qt takes a window as active a moment after it gets the focus; keys sent before that
        # miss the window's shortcuts.
        time.sleep(0.3)

    def keys(self, *keys):
        xdotool("key", "--clearmodifiers", *keys)

    def others(self):
        """The program's visible windows other than the main window."""
        return {w: n for w, n in visible_windows(self.pid).items() if w != self.window}

    def wait_for_other_window(self, title, timeout=10):
        def found():
            if self.process.poll() is not None:
                raise DriverError(f"the program ended with {self.process.returncode}")
            for window, name in self.others().items():
                if name == title:
                    return window
            return None

        try:
            return poll(found, timeout, f'the window "{title}"')
        except DriverError:
            if self.process.poll() is not None:
                raise
            raise DriverError(f'no window "{title}"; open: {list(self.others().values())}')

    def wait_for_only_main_window(self, timeout=10):
        try:
            poll(lambda: not self.others(), timeout, "the dialog to close")
        except DriverError:
            raise DriverError(f"still open: {list(self.others().values())}")

    def menu(self, menu_key, item_key, focus=True):
        """Alt+<menu_key> opens a menu of the menu bar; item_key picks its item. With focus
        False the keys go wherever the keyboard is, as they do for a user who only types."""
        if focus:
            self.focus()
        self.keys(f"alt+{menu_key}")
        # The menu is a window of its own (titled with the program's name); its items take
        # keys once it is shown.
        self.wait_for_other_window("orvella", 5)
        self.keys(item_key)

    def answer_file_dialog(self, title, path, box=None):
        """Types path into the file name field of Qt's file dialog and accepts it. With box, the
        window of that title must follow the dialog; it is returned."""
        dialog = self.wait_for_other_window(title)
        self.focus(dialog)
        self.keys("ctrl+a")  # the field offers the file chosen last
        xdotool("type", "--delay", 5, path)
        # The field completes names from the folder in a popup list. Close it first: a Return
        # that reaches the list rather than the field would leave the list behind, holding the
        # mouse and keyboard, once the dialog has gone.
        try:
            poll(lambda: len(self.others()) > 1, 0.7, "the completion list")
            self.keys("Escape")
            poll(lambda: len(self.others()) == 1, 5, "the completion list to close")
        except DriverError:
            pass  # no name in the folder starts so: no list
        self.keys("Return")
        try:
            poll(lambda: title not in self.others().values(), 10, "the dialog to close")
            if box:
                return self.wait_for_other_window(box)
            self.wait_for_only_main_window(2)
        except DriverError:
            # A completion list that appeared only after the check above outlives the dialog.
            if box or title in self.others().values():
                raise
            self.keys("Escape")
            self.wait_for_only_main_window()

    def about_box_twice(self):
        """Help > About Orvella, closed with Return, twice, from the keyboard alone. Without a
        window manager nobody but the program gives the main window the keyboard back when the
        box closes; if it does not, the second Alt+H reaches no window."""
        self.focus()
        for use in ("first", "second"):
            try:
                self.menu("h", "a", focus=False)
                self.wait_for_other_window("About Orvella", 5)
            except DriverError as error:
                raise DriverError(f"the {use} Alt+H, A showed no about box: {error}")
            self.keys("Return")  # the Close button has the focus
            self.wait_for_only_main_window(5)

    def close(self, timeout=10):
        subprocess.run([sys.executable, os.path.join(HERE, "close_window.py"), str(self.window)],
                       check=True)
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise DriverError("the program did not end when its window was closed")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def rss_kb(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def start_sampling(self):
        """Ticks "Apply this value to video and send to chart", then "Collect samples"."""
        self.click_in_right_panel(CB_FILTER)
        # Let a few frames be analysed, so the first sample already has the spot's column.
        time.sleep(0.5)
        self.click_in_bottom_panel(CB_COLLECT_DATA)
        time.sleep(0.3)
        if self.others():
            raise DriverError(f"sampling did not start: {list(self.others().values())}")


def default_files(folder):
    return {name for name in os.listdir(folder) if DEFAULT_NAME.match(name)}


def session(binary, out_folder, locale=None, locale_folder=None):
    program_folder = os.path.dirname(os.path.abspath(binary))
    before = default_files(program_folder)
    started = time.time()
    program = Program(binary, {"LC_ALL": locale, "LOCPATH": locale_folder} if locale else None)
    result = {"started": started}
    try:
        program.wait_for_window()
        program.start_sampling()
        time.sleep(3.2)  # the sample at the start and three more, a second apart

        program.focus()
        program.keys("ctrl+s")
        new = poll(lambda: default_files(program_folder) - before, 10, "the saved file")
        saved = os.path.join(program_folder, sorted(new)[0])
        result["saved"] = saved

        program.menu("f", "o")  # File > Open...
        confirm = program.wait_for_other_window("Confirm")  # "Discard current chart data?"
        program.focus(confirm)
        program.keys("Return")  # Yes
        program.answer_file_dialog("Open", saved)

        again = os.path.join(out_folder, "saved-again.txt")
        program.menu("f", "a")  # File > Save Data As...
        program.answer_file_dialog("Open", again)
        poll(lambda: os.path.exists(again), 10, "the file saved again")
        result["savedAgain"] = again

        program.about_box_twice()
        result["exitCode"] = program.close()
    except DriverError as error:
        result["error"] = str(error)
        program.kill()
    result["ended"] = time.time()
    print(json.dumps(result))
    return 0 if "error" not in result else 1


def size_limit(binary, out_folder):
    target = os.path.join(out_folder, "target.txt")
    after = os.path.join(out_folder, "after.txt")
    program = Program(binary)
    result = {}
    try:
        program.wait_for_window()
        program.start_sampling()
        time.sleep(3.2)  # four samples: more than 64 bytes of lines
        program.click_in_bottom_panel(CB_COLLECT_DATA)  # stops sampling: no point comes after

        # Set on the running program, so that only the save meets the limit.
        _, hard = resource.prlimit(program.pid, resource.RLIMIT_FSIZE)
        resource.prlimit(program.pid, resource.RLIMIT_FSIZE, (64, hard))
        program.menu("f", "a")  # File > Save Data As...
        box = program.answer_file_dialog("Open", target, box=ERROR_BOX_TITLE)
        program.focus(box)
        program.keys("Return")  # OK
        program.wait_for_only_main_window()

        resource.prlimit(program.pid, resource.RLIMIT_FSIZE, (hard, hard))
        program.menu("f", "a")
        program.answer_file_dialog("Open", after)
        poll(lambda: os.path.exists(after), 10, "the file saved after")
        result["after"] = after
        result["exitCode"] = program.close()
    except DriverError as error:
        result["error"] = str(error)
        program.kill()
    print(json.dumps(result))
    return 0 if "error" not in result else 1


def read_stats(path):
    """The last line of the stats file as a dict of numbers."""
    try:
        with open(path) as stats:
            lines = [line for line in stats.read().splitlines() if line.strip()]
    except FileNotFoundError:
        return {}
    if not lines:
        return {}
    return {k: float(v) for k, v in (item.split("=") for item in lines[-1].split())}


def longrun(binary, seconds, stats_path):
    if os.path.exists(stats_path):
        os.remove(stats_path)
    program = Program(binary, {"ORVELLA_STATS_FILE": stats_path})
    try:
        program.wait_for_window()
        program.start_sampling()
        time.sleep(10)  # past the start's allocations and the first pool growth
        rss_start = program.rss_kb()
        started = time.monotonic()
        print(f"running {seconds} s; resident memory at start {rss_start} kB", flush=True)
        while time.monotonic() - started < seconds:
            time.sleep(min(60.0, max(0.0, seconds - (time.monotonic() - started))))
            if program.process.poll() is not None:
                raise DriverError(f"the program ended with {program.process.returncode}")
            elapsed = time.monotonic() - started
            print(f"  {elapsed / 60:6.1f} min  rss {program.rss_kb()} kB", flush=True)
        rss_end = program.rss_kb()
        sampled_seconds = time.monotonic() - started
        exit_code = program.close()
    except DriverError as error:
        program.kill()
        print(f"long run failed: {error}")
        return 2

    end = read_stats(stats_path)  # the line written as the program closed
    handled = end.get("handled", 0)
    dropped = end.get("dropped", 0)
    cpu = end.get("worker_cpu_s", 0)
    samples = int(sampled_seconds) + 1
    # Each sample is one point of 16 bytes, kept twice (the channel data and its display copy).
    allowed_kb = rss_start * 0.05 + samples * 32 / 1024
    growth_kb = rss_end - rss_start
    print(f"exit code                {exit_code}")
    print(f"frames handled           {int(handled)}")
    print(f"frames dropped           {int(dropped)}")
    print(f"frames failed            {int(end.get('failed', 0))}")
    print(f"stream reopened          {int(end.get('reopened', 0))}")
    if handled:
        print(f"worker CPU per frame     {cpu / handled * 1000:.3f} ms "
              f"({cpu:.1f} s over {end.get('elapsed_s', 0):.0f} s)")
    print(f"resident memory start    {rss_start} kB")
    print(f"resident memory end      {rss_end} kB (growth {growth_kb} kB, "
          f"allowed {allowed_kb:.0f} kB for {samples} samples)")
    ok = exit_code == 0 and dropped == 0 and growth_kb <= allowed_kb
    print("within target" if ok else "NOT within target")
    return 0 if ok else 1


def main():
    if len(sys.argv) in (4, 6) and sys.argv[1] == "session":
        return session(*sys.argv[2:])
    if len(sys.argv) == 4 and sys.argv[1] == "sizelimit":
        return size_limit(*sys.argv[2:])
    if len(sys.argv) == 5 and sys.argv[1] == "longrun":
        return longrun(sys.argv[2], float(sys.argv[3]), sys.argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
