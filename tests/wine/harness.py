"""What the Wine end-to-end tests use to run Windows programs and look at them.

    from harness import WineSession
    s = WineSession.from_env()                   # the session the CTest fixture started
    proc = s.start(s.bin("hello_window"))
    window = s.inspect(title="Hello Window")     # the window and its controls, as JSON
    s.click_at(x, y); s.key("Escape")
    assert proc.wait(timeout=10) == 7

A test script is a plain Python file whose exit status is the verdict; `WineTestCase` (unittest)
adds a screenshot on failure and stops the programs a test left running. See README.md here.
"""

from __future__ import annotations

import atexit
import itertools
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path, PureWindowsPath
from typing import Any, Callable, Iterable

import winereg
from image import RGB, Image, rgb_from_colorref  # noqa: F401  (re-exported for tests)
from session_state import BIN_ENV, WINE, SessionState, process_alive, session_env, state_path_from_env

__all__ = ["WineSession", "WineProcess", "WineTestCase", "TwoMonitorTestCase", "WindowNotFound", "Image",
           "rgb_from_colorref", "find_control", "wait_for"]

# ALSA complains about the missing sound card on every start, even with WINEDEBUG=-all.
_NOISE_PREFIXES = ("ALSA lib ",)

# wininspect's exit codes
_INSPECT_NOT_FOUND = 2
_INSPECT_STILL_THERE = 3


def filter_noise(text: str) -> str:
    return "".join(line for line in text.splitlines(keepends=True) if not line.startswith(_NOISE_PREFIXES))


def _decode(raw: bytes) -> str:
    return filter_noise(raw.decode("utf-8", errors="replace"))


class WindowNotFound(AssertionError):
    """No top-level window matched within the time given."""


def wait_for(predicate: Callable[[], Any], timeout: float = 10, interval: float = 0.1, what: str = "condition"):
    """Polls until `predicate()` is truthy and returns that value; AssertionError after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}; last value: {value!r}")
        time.sleep(interval)


def find_control(window: dict, id: int | None = None, cls: str | None = None, text: str | None = None) -> dict:
    """The first control of an `inspect` result matching every given field."""
    for control in window["controls"]:
        if ((id is None or control["id"] == id) and (cls is None or control["class"].lower() == cls.lower())
                and (text is None or control["text"] == text)):
            return control
    summary = [(c["id"], c["class"], c["text"]) for c in window["controls"]]
    raise AssertionError(f"no control with id={id} class={cls} text={text!r} in {window['title']!r}; "
                         f"controls: {summary}")


def rect_centre(rect: dict) -> tuple[int, int]:
    return (rect["left"] + rect["right"]) // 2, (rect["top"] + rect["bottom"]) // 2


class WineProcess:
    """A Windows program started with `WineSession.start`; its output goes to files in the logs."""

    def __init__(self, popen: subprocess.Popen, name: str, stdout_path: Path, stderr_path: Path):
        self._popen = popen
        self.name = name
        self.stdout_path = stdout_path
        self.stderr_path = stderr_path

    @property
    def pid(self) -> int:
        return self._popen.pid

    @property
    def returncode(self) -> int | None:
        """The exit code (its low 8 bits: that is all a Unix exit status holds), None while running."""
        return self._popen.poll()

    @property
    def running(self) -> bool:
        return self._popen.poll() is None

    def wait(self, timeout: float = 30) -> int:
        """The exit code; subprocess.TimeoutExpired if still running after `timeout` (it keeps running)."""
        return self._popen.wait(timeout)

    def kill(self) -> None:
        if self._popen.poll() is None:
            self._popen.kill()
            self._popen.wait(10)

    @property
    def stdout(self) -> str:
        return _decode(self.stdout_path.read_bytes())

    @property
    def stderr(self) -> str:
        return _decode(self.stderr_path.read_bytes())

    def __repr__(self) -> str:
        return f"<WineProcess {self.name} pid {self.pid} returncode {self.returncode}>"


class WineSession:
    def __init__(self, state: SessionState, bin_dir: Path | None):
        self.state = state
        self.bin_dir = bin_dir
        self.env = session_env(state)
        self._started: list[WineProcess] = []
        self._serial = itertools.count()

    @classmethod
    def from_env(cls) -> WineSession:
        path = state_path_from_env()
        if not path.exists():
            raise RuntimeError(f"no Wine session is running ({path} is missing); the CTest fixture "
                               f"wine_session_setup starts it")
        state = SessionState.load(path)
        if not process_alive(state.xvfb_pid):
            raise RuntimeError(f"the session's X server (Xvfb :{state.display}, pid {state.xvfb_pid}) is gone; "
                               f"see {state.logs / 'xvfb.log'}")
        session = cls.from_state(state)
        # Programs a test script leaves behind would otherwise show up in the next test's screen.
        atexit.register(session.kill_started)
        return session

    @classmethod
    def from_state(cls, state: SessionState) -> WineSession:
        bin_dir = os.environ.get(BIN_ENV)
        return cls(state, Path(bin_dir) if bin_dir else None)

    # --- files and paths ----------------------------------------------------------------------

    @property
    def prefix(self) -> Path:
        return self.state.prefix

    @property
    def drive_c(self) -> Path:
        return self.state.prefix / "drive_c"

    @property
    def display(self) -> str:
        return self.env["DISPLAY"]

    def bin(self, name: str) -> Path:
        """A program of build/win64/bin; '.exe' is added when the name has no extension."""
        if self.bin_dir is None:
            raise RuntimeError(f"{BIN_ENV} is not set; ctest sets it to the build's bin folder")
        path = self.bin_dir / (name if Path(name).suffix else name + ".exe")
        if not path.exists():
            raise FileNotFoundError(f"{path} does not exist; build the win64 tree first")
        return path

    def windows_path(self, posix_path: Path | str) -> str:
        """The Z: path under which Wine programs see a Linux file."""
        return "Z:" + str(Path(posix_path).resolve()).replace("/", "\\")

    def posix_path(self, windows_path: str) -> Path:
        """The Linux file behind a Windows path on drive C: or Z:."""
        path = PureWindowsPath(windows_path)
        drive = path.drive.upper()
        roots = {"C:": self.drive_c, "Z:": Path("/")}
        if drive not in roots:
            raise ValueError(f"only C: and Z: paths map to Linux files here, not {windows_path!r}")
        return roots[drive].joinpath(*path.parts[1:])

    def _scratch_file(self, stem: str, suffix: str) -> Path:
        self.state.scratch.mkdir(parents=True, exist_ok=True)
        return self.state.scratch / f"{stem}-{os.getpid()}-{next(self._serial)}{suffix}"

    def _env(self, extra: dict[str, str] | None) -> dict[str, str]:
        return {**self.env, **(extra or {})}

    # --- programs -----------------------------------------------------------------------------

    def run(self, exe: Path | str, args: Iterable[Any] = (), timeout: float = 30, cwd: Path | str | None = None,
            env: dict[str, str] | None = None, answers_by_exit_code: bool = False) -> subprocess.CompletedProcess:
        """Runs a program to its end. Output is text with ALSA noise removed. On timeout the program
        is killed and subprocess.TimeoutExpired raised. `exe` may also be a Wine built-in ('reg')."""
        result = self._run_once(exe, args, timeout, cwd, env)
        # Every program of ours says why when it fails (unless its exit code is the answer to a
        # question). Exit code 1 with no output at all is then Wine failing to start the process
        # (seen a few times in hundreds of runs on a loaded machine): the program never ran, so
        # running it again is safe.
        if result.returncode == 1 and not result.stdout and not result.stderr and not answers_by_exit_code:
            print(f"harness: {Path(str(exe)).name} exited 1 without any output; starting it again",
                  file=sys.stderr)
            result = self._run_once(exe, args, timeout, cwd, env)
        return result

    def _run_once(self, exe: Path | str, args: Iterable[Any], timeout: float, cwd: Path | str | None,
                  env: dict[str, str] | None) -> subprocess.CompletedProcess:
        command = [str(WINE), str(exe), *map(str, args)]
        # Files, not pipes: Wine's helper processes inherit the output handles and may hold a pipe
        # open long after the program itself has ended.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            process = subprocess.Popen(command, env=self._env(env), cwd=cwd, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=err)
            try:
                returncode = process.wait(timeout)
                timed_out = False
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(10)
                timed_out = True
            out.seek(0)
            err.seek(0)
            stdout, stderr = _decode(out.read()), _decode(err.read())
        if timed_out:
            raise subprocess.TimeoutExpired(command, timeout, output=stdout, stderr=stderr)
        return subprocess.CompletedProcess(command, returncode, stdout, stderr)

    def start(self, exe: Path | str, args: Iterable[Any] = (), cwd: Path | str | None = None,
              env: dict[str, str] | None = None) -> WineProcess:
        """Starts a program and returns at once. It is killed when the test script ends, if still running."""
        name = Path(str(exe)).stem
        self.state.logs.mkdir(parents=True, exist_ok=True)
        stem = self.state.logs / f"{name}-{os.getpid()}-{next(self._serial)}"
        stdout_path, stderr_path = stem.with_suffix(".out"), stem.with_suffix(".err")
        with stdout_path.open("wb") as out, stderr_path.open("wb") as err:
            popen = subprocess.Popen([str(WINE), str(exe), *map(str, args)], env=self._env(env), cwd=cwd,
                                     stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        process = WineProcess(popen, name, stdout_path, stderr_path)
        self._started.append(process)
        return process

    def kill_started(self) -> None:
        """Kills every program this session object started that is still running."""
        for process in self._started:
            process.kill()
        self._started.clear()

    # --- screen and input ---------------------------------------------------------------------

    def _x_tool(self, args: list[str], timeout: float = 30, text: bool = True) -> subprocess.CompletedProcess:
        result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=text,
                                timeout=timeout)
        if result.returncode != 0:
            stderr = result.stderr if text else result.stderr.decode(errors="replace")
            raise RuntimeError(f"{' '.join(args)} failed ({result.returncode}): {stderr.strip()}")
        return result

    def screenshot(self, png_path: Path | str) -> Path:
        """The whole screen as a PNG file."""
        self._x_tool(["import", "-window", "root", str(png_path)])
        return Path(png_path)

    def grab(self, rect: dict | tuple[int, int, int, int] | None = None) -> Image:
        """The screen (or the part `rect`, screen coordinates, right/bottom excluded) as pixels.
        `rect` may be a rect of an `inspect` result."""
        image = Image.from_ppm(self._x_tool(["import", "-window", "root", "-depth", "8", "ppm:-"], text=False).stdout)
        if rect is None:
            return image
        if isinstance(rect, dict):
            rect = (rect["left"], rect["top"], rect["right"], rect["bottom"])
        return image.crop(*rect)

    def xdotool(self, *args: Any) -> str:
        return self._x_tool(["xdotool", *map(str, args)]).stdout

    def key(self, *names: str) -> None:
        """Presses and releases keys by X name: 'Escape', 'Return', 'F2', 'alt+F4', 'a'."""
        self.xdotool("key", *names)

    def type_text(self, text: str) -> None:
        self.xdotool("type", "--delay", "30", text)

    def mouse_move(self, x: int, y: int) -> None:
        self.xdotool("mousemove", x, y)

    def click(self, button: int = 1) -> None:
        self.xdotool("click", button)

    def click_at(self, x: int, y: int, button: int = 1) -> None:
        self.mouse_move(x, y)
        self.click(button)

    def click_control(self, control: dict, button: int = 1) -> None:
        """Clicks the middle of a control from an `inspect` result."""
        self.click_at(*rect_centre(control["screen"]), button=button)

    # --- registry -----------------------------------------------------------------------------

    def reg_values(self, key: str) -> dict[str, tuple[str, Any]] | None:
        """Every value of `key` as name -> (type name, value); None if the key does not exist.
        The default value has the name ''."""
        exported = self._scratch_file("export", ".reg")
        try:
            result = self.run("reg", ["export", winereg.full_key(key), self.windows_path(exported), "/y"], timeout=60)
            if result.returncode != 0 or not exported.exists():
                return None
            return winereg.parse_export(exported.read_bytes().decode("utf-16", errors="surrogatepass"), key)
        finally:
            exported.unlink(missing_ok=True)

    def reg_read(self, key: str, value: str) -> Any:
        """A value (str, int, list[str] or bytes by its type), or None if it or its key is missing.
        `value` '' is the key's default value."""
        values = self.reg_values(key)
        entry = values.get(value) if values is not None else None
        return entry[1] if entry else None

    def reg_write(self, key: str, value: str, type: str | int, data: Any) -> None:
        """Creates the key if needed. `type`: 'REG_SZ', 'REG_DWORD', 'REG_BINARY', 'REG_MULTI_SZ', ..."""
        self._reg_import([(winereg.full_key(key), [winereg.value_line(value, type, data)])])

    def reg_delete_value(self, key: str, value: str) -> None:
        name = "@" if value == "" else '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
        self._reg_import([(winereg.full_key(key), [f"{name}=-"])])

    def reg_delete_key(self, key: str) -> None:
        """Deletes the key with all its subkeys; no error if it does not exist."""
        sections = [("-" + winereg.full_key(key), [])]
        try:
            self._reg_import(sections)
        except RuntimeError:
            # Wine's reg now and then answers a deletion with 1 and no message, sometimes without
            # deleting anything: gone is gone, and a key still there gets one more try.
            if self.reg_values(key) is not None:
                self._reg_import(sections)

    def _reg_import(self, sections: list[tuple[str, list[str]]]) -> None:
        reg_file = self._scratch_file("import", ".reg")
        try:
            reg_file.write_bytes(winereg.import_text(sections).encode("utf-16", errors="surrogatepass"))
            result = self.run("reg", ["import", self.windows_path(reg_file)], timeout=60)
            if result.returncode != 0:
                raise RuntimeError(f"reg import failed ({result.returncode}): {result.stderr.strip()}\n"
                                   f"{winereg.import_text(sections)}")
        finally:
            reg_file.unlink(missing_ok=True)

    # --- windows ------------------------------------------------------------------------------

    @staticmethod
    def _window_args(title: str | None, cls: str | None, pid: int | None, hidden: bool) -> list[str]:
        if title is None and cls is None and pid is None:
            raise ValueError("say which window: title, cls or pid")
        args = []
        for flag, value in (("--title", title), ("--class", cls), ("--pid", pid)):
            if value is not None:
                args += [flag, str(value)]
        return args + (["--hidden"] if hidden else [])

    def _inspect_run(self, args: list[str], timeout: float) -> subprocess.CompletedProcess:
        return self.run(self.bin("wininspect"), args + ["--wait", int(timeout * 1000)], timeout=timeout + 30)

    def inspect(self, title: str | None = None, cls: str | None = None, timeout: float = 10, hidden: bool = False,
                pid: int | None = None) -> dict:
        """The top-level window matching every given field, with all its controls, as wininspect
        describes it. Waits up to `timeout` seconds for it to appear (visible, unless `hidden`)."""
        result = self._inspect_run(self._window_args(title, cls, pid, hidden), timeout)
        if result.returncode == _INSPECT_NOT_FOUND:
            raise WindowNotFound(f"no window with title={title!r} class={cls!r} pid={pid} after {timeout} s; "
                                 f"visible windows: {self.window_summary()}")
        if result.returncode != 0:
            raise RuntimeError(f"wininspect failed ({result.returncode}): {result.stderr.strip()}")
        return json.loads(result.stdout)

    wait_window = inspect

    def window_gone(self, title: str | None = None, cls: str | None = None, timeout: float = 10,
                    hidden: bool = False, pid: int | None = None) -> bool:
        """True once no matching window is left (hidden ones count only with `hidden`)."""
        args = self._window_args(title, cls, pid, hidden) + ["--gone"]
        result = self._inspect_run(args, timeout)
        if result.returncode not in (0, _INSPECT_STILL_THERE):
            raise RuntimeError(f"wininspect failed ({result.returncode}): {result.stderr.strip()}")
        return result.returncode == 0

    def close_window(self, title: str | None = None, cls: str | None = None, timeout: float = 10,
                     pid: int | None = None) -> int:
        """Posts WM_CLOSE to the matching window (as the caption's X button would) and returns its handle."""
        result = self._inspect_run(self._window_args(title, cls, pid, False) + ["--close"], timeout)
        if result.returncode == _INSPECT_NOT_FOUND:
            raise WindowNotFound(f"no window with title={title!r} class={cls!r} to close; "
                                 f"visible windows: {self.window_summary()}")
        if result.returncode != 0:
            raise RuntimeError(f"wininspect failed ({result.returncode}): {result.stderr.strip()}")
        return json.loads(result.stdout)["hwnd"]

    def windows(self) -> list[dict]:
        """Every top-level window: hwnd, class, title, pid, visible, rect."""
        result = self.run(self.bin("wininspect"), ["--list"], timeout=30)
        if result.returncode != 0:
            raise RuntimeError(f"wininspect --list failed ({result.returncode}): {result.stderr.strip()}")
        return json.loads(result.stdout)

    def window_summary(self) -> list[str]:
        try:
            return [f"{w['title']!r} ({w['class']}, pid {w['pid']})" for w in self.windows() if w["visible"]]
        except Exception as error:  # only for messages: never hide the original failure
            return [f"<window list unavailable: {error}>"]

    # --- diagnostics --------------------------------------------------------------------------

    def save_artifacts(self, name: str) -> list[Path]:
        """A screenshot and the window list under build/win64/wine/artifacts, for a failed test."""
        folder = self.state.artifacts
        folder.mkdir(parents=True, exist_ok=True)
        safe = "".join(c if c.isalnum() or c in "-_." else "_" for c in name)
        saved = []
        try:
            saved.append(self.screenshot(folder / f"{safe}.png"))
        except Exception as error:
            print(f"harness: no screenshot: {error}", file=sys.stderr)
        try:
            windows = folder / f"{safe}.windows.json"
            windows.write_text(json.dumps(self.windows(), indent=1, ensure_ascii=False))
            saved.append(windows)
        except Exception as error:
            print(f"harness: no window list: {error}", file=sys.stderr)
        return saved


class WineTestCase(unittest.TestCase):
    """unittest base: `self.s` is the session; a failing test leaves a screenshot and the window
    list in build/win64/wine/artifacts, and programs a test started are killed after it."""

    s: WineSession

    @classmethod
    def setUpClass(cls) -> None:
        cls.s = WineSession.from_env()

    def run(self, result=None):
        if result is None:
            result = self.defaultTestResult()
        problems_before = len(result.failures) + len(result.errors)
        try:
            return super().run(result)
        finally:
            if len(result.failures) + len(result.errors) > problems_before:
                for path in self.s.save_artifacts(self.id()):
                    print(f"harness: saved {path}", file=sys.stderr)
            self.s.kill_started()


class TwoMonitorTestCase(WineTestCase):
    """unittest base for tests that need more than one monitor: `self.s` is a session of its own
    inside the running one (Xephyr with Xinerama on the session's Xvfb, a prefix with UseXRandR=N,
    its own wineserver; see wine_session.start_nested) whose monitors are SCREENS side by side, the
    first one primary. `self.monitors` holds their rects (left, top, right, bottom). The session is
    stopped after the class, also when a test or the set-up failed."""

    SCREENS: list[tuple[int, int]] = [(640, 480), (640, 480)]
    NESTED_NAME = "monitors"
    # One screen whose size a program may change (see wine_session.start_nested).
    RESIZABLE = False
    monitors: list[tuple[int, int, int, int]]

    @classmethod
    def setUpClass(cls) -> None:
        import wine_session  # set-up code; the plain tests never need it

        host = WineSession.from_env()
        cls.addClassCleanup(wine_session.stop_nested, wine_session.nested_state_file(host.state, cls.NESTED_NAME))
        state = wine_session.start_nested(host.state, cls.NESTED_NAME, cls.SCREENS, resizable=cls.RESIZABLE)
        cls.s = WineSession.from_state(state)
        cls.monitors = wine_session.monitor_layout(cls.SCREENS)


def main() -> None:
    """unittest.main with verbose output, for the end of a test script."""
    unittest.main(verbosity=2)
