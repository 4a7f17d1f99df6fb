#!/usr/bin/env python3
"""Starts and stops the Wine session the end-to-end tests share (the CTest fixture).

    wine_session.py setup     private Xvfb on a free display, fresh prefix, persistent wineserver
    wine_session.py cleanup   stops everything setup started (nested sessions included); safe to
                              run any number of times
    wine_session.py env       prints shell exports for poking at the running session by hand

The prefix is copied from a template made once with `wineboot -i` and the registry set-up below;
the template is rebuilt when Wine's version or the set-up changes. Every run gets a fresh copy.

A test that needs two monitors starts a nested session inside the running one (`start_nested`):
Xephyr with Xinerama on a free display of the session's Xvfb, a prefix of its own and its own
wineserver. Its state file lives under `nested/`, so the fixture's cleanup stops it even when the
test was killed.
"""

from __future__ import annotations

import hashlib
import json
import os
import select
import shlex
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

from session_state import (STATE_ENV, WINE, WINESERVER, SessionState, process_alive, session_env,
                           state_path_from_env)

# Well above the numbers people pick by hand (:0, :1, :9x), so a free one is found at once.
FIRST_DISPLAY = 120
DISPLAY_TRIES = 60
TEMPLATE_VERSION = "1"

SETUP_REG = r"""REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts]
"Path"="Z:\\usr\\share\\wine\\fonts"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
"Verdana"="DejaVu Sans"
"""
# Managed=N: without a window manager, Wine would otherwise wait 2 s in every DestroyWindow and
# keys would only reach the window under the pointer. Fonts: this Wine build never looks in
# /usr/share/wine/fonts (Tahoma, Marlett) by itself.

# Sound goes nowhere but succeeds, so programs that play sounds behave as on a real machine.
ASOUNDRC = "pcm.!default { type null }\n"


def log(message: str) -> None:
    print(f"wine-session: {message}", flush=True)


def run_logged(args, env, logfile: Path, timeout: float, what: str) -> None:
    """Runs a set-up command with its output in `logfile`: never a pipe, because Wine's helper
    processes inherit the output handles and would keep a pipe open long after the command ends."""
    with logfile.open("ab") as out:
        out.write(f"\n$ {shlex.join(map(str, args))}\n".encode())
        out.flush()
        try:
            result = subprocess.run(list(map(str, args)), env=env, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise RuntimeError(f"{what} did not finish within {timeout:.0f} s; see {logfile}") from None
    if result.returncode != 0:
        raise RuntimeError(f"{what} failed with exit code {result.returncode}; see {logfile}")


# --- processes we started ---------------------------------------------------------------------

def process_cmdline(pid: int) -> list[str]:
    try:
        return Path(f"/proc/{pid}/cmdline").read_bytes().decode(errors="replace").split("\0")
    except OSError:
        return []


# Servers started by this process, kept until they are stopped: a Popen dropped while its process
# runs makes Python warn (loudly inside unittest), and an ended child stays a zombie until reaped.
_servers: dict[int, subprocess.Popen] = {}


def start_server(args: list[str], **kwargs) -> subprocess.Popen:
    server = subprocess.Popen(args, **kwargs)
    _servers[server.pid] = server
    return server


def reap(pid: int) -> None:
    server = _servers.pop(pid, None)
    if server is not None:
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass


def wait_gone(pid: int, timeout: float) -> bool:
    deadline = time.monotonic() + timeout
    while process_alive(pid):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    reap(pid)
    return True


def stop_pid(pid: int, timeout: float = 5.0) -> bool:
    """SIGTERM, then SIGKILL if it does not go within `timeout`."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            reap(pid)
            return True
        if wait_gone(pid, timeout):
            return True
    return False


def wine_processes(prefix: Path) -> list[int]:
    """Processes running in `prefix`: each of ours carries WINEPREFIX in its environment."""
    marker = f"WINEPREFIX={prefix}".encode()
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit() or int(entry.name) == os.getpid():
            continue
        try:
            environ = (entry / "environ").read_bytes()
        except OSError:
            continue
        if marker in environ.split(b"\0") and process_alive(int(entry.name)):
            found.append(int(entry.name))
    return found


# --- X server ---------------------------------------------------------------------------------

def display_taken(number: int) -> bool:
    return Path(f"/tmp/.X{number}-lock").exists() or Path(f"/tmp/.X11-unix/X{number}").exists()


def read_until_closed(fd: int, timeout: float) -> str:
    """Everything written to the pipe until the writer closes it. Xvfb writes the number and the
    newline separately and dies if the pipe is gone by the second write, so never stop early."""
    deadline = time.monotonic() + timeout
    data = b""
    while (left := deadline - time.monotonic()) > 0:
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            break
        chunk = os.read(fd, 64)
        if not chunk:
            break
        data += chunk
    return data.decode(errors="replace").strip()


def start_x_server(state: SessionState, state_file: Path, log_name: str, command, env=None) -> None:
    """Starts an X server on the first free display from FIRST_DISPLAY; `command(number)` gives its
    command line without the options every server of ours gets. Sets state.display/xvfb_pid."""
    logfile = state.logs / f"{log_name}.log"
    for number in range(FIRST_DISPLAY, FIRST_DISPLAY + DISPLAY_TRIES):
        if display_taken(number):
            continue
        # -displayfd: the server writes its number there once it accepts clients, so no guessing
        # when it is ready. -noreset: without it the server resets whenever its last client
        # leaves, and pointer moves from separate xdotool calls are lost.
        read_end, write_end = os.pipe()
        args = command(number)
        with logfile.open("ab") as out:
            server = start_server(
                [*args, "-noreset", "-nolisten", "tcp", "-displayfd", str(write_end)],
                pass_fds=(write_end,), env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                start_new_session=True)
        os.close(write_end)
        state.display, state.xvfb_pid = number, server.pid
        state.save(state_file)
        answer = read_until_closed(read_end, timeout=20)
        os.close(read_end)
        if answer == str(number) and server.poll() is None:
            log(f"{args[0]} :{number} ({state.screen}) pid {server.pid}")
            return
        # Lost a race for this number (or the server failed): clear up and try the next one.
        stop_pid(server.pid)
        server.wait(timeout=5)
        state.display = state.xvfb_pid = None
        state.save(state_file)
    raise RuntimeError(f"no free X display in :{FIRST_DISPLAY}..:{FIRST_DISPLAY + DISPLAY_TRIES - 1}; "
                       f"see {logfile}")


def start_xvfb(state: SessionState, state_file: Path) -> None:
    start_x_server(state, state_file, "xvfb", lambda number: ["Xvfb", f":{number}", "-screen", "0", state.screen])


X_SERVERS = ("Xvfb", "Xephyr")


def stop_x_server(state: SessionState) -> bool:
    pid = state.xvfb_pid
    if not pid or not process_alive(pid):
        return True
    cmdline = process_cmdline(pid)
    if not cmdline or Path(cmdline[0]).name not in X_SERVERS or f":{state.display}" not in cmdline:
        log(f"pid {pid} is no longer our X server; leaving it alone")
        return True
    name = Path(cmdline[0]).name
    stopped = stop_pid(pid)
    log(f"{name} :{state.display} pid {pid} {'stopped' if stopped else 'WOULD NOT STOP'}")
    return stopped


# --- prefix -----------------------------------------------------------------------------------

def wine_version() -> str:
    return subprocess.run([str(WINE), "--version"], capture_output=True, text=True, timeout=30).stdout.strip()


def template_stamp() -> str:
    text = "\n".join([TEMPLATE_VERSION, wine_version(), SETUP_REG, ASOUNDRC])
    return hashlib.sha256(text.encode()).hexdigest()


def windows_path(path: Path) -> str:
    return "Z:" + str(path.resolve()).replace("/", "\\")


def build_template(state: SessionState) -> bool:
    """Makes the template prefix unless an up-to-date one exists. True if it was built."""
    stamp = template_stamp()
    stamp_file = state.template / ".saver-template-stamp"
    if stamp_file.exists() and stamp_file.read_text() == stamp:
        return False
    log("building the template prefix (wineboot -i, once per Wine version)")
    fresh = state.root_dir / "template.new"
    shutil.rmtree(fresh, ignore_errors=True)
    env = session_env(state, prefix=fresh)
    logfile = state.logs / "template.log"
    try:
        run_logged([WINE, "wineboot", "-i"], env, logfile, 300, "wineboot -i")
        reg_file = state.scratch / "setup.reg"
        reg_file.write_text(SETUP_REG.replace("\n", "\r\n"))
        run_logged([WINE, "regedit", "/S", windows_path(reg_file)], env, logfile, 120, "registry set-up")
        # The registry reaches user.reg only when the server writes it out on exit.
        run_logged([WINESERVER, "-w"], env, logfile, 120, "waiting for the template's wineserver")
    except BaseException:
        subprocess.run([str(WINESERVER), "-k"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        raise
    user_reg = (fresh / "user.reg").read_text(errors="replace")
    if '"Managed"="N"' not in user_reg:
        raise RuntimeError(f"the registry set-up did not reach {fresh / 'user.reg'}; see {logfile}")
    (fresh / ".saver-template-stamp").write_text(stamp)
    shutil.rmtree(state.template, ignore_errors=True)
    fresh.rename(state.template)
    return True


def server_dir(server_pid: int) -> Path | None:
    """The folder of a running wineserver's socket. Its location differs between Wine builds
    (Debian picks a random /tmp/wine-XXXXXX), but the server always works inside it."""
    try:
        return Path(os.readlink(f"/proc/{server_pid}/cwd"))
    except OSError:
        return None


def start_wineserver(state: SessionState, state_file: Path) -> None:
    # Persistent (-p): program start drops from ~1.6 s to ~0.2 s. Foreground (-f) so the pid we
    # hold is the server's own.
    logfile = state.logs / ("wineserver.log" if state.host_display is None else f"wineserver-{state.prefix_name}.log")
    with logfile.open("ab") as out:
        server = start_server([str(WINESERVER), "-f", "-p"], env=session_env(state), stdin=subprocess.DEVNULL,
                              stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
    state.wineserver_pid = server.pid
    state.save(state_file)
    deadline = time.monotonic() + 20
    while True:
        folder = server_dir(server.pid)
        if folder and folder.name.startswith("server-") and (folder / "socket").exists():
            break
        if server.poll() is not None:
            raise RuntimeError(f"wineserver exited with {server.returncode}; see {logfile}")
        if time.monotonic() > deadline:
            raise RuntimeError(f"wineserver pid {server.pid} opened no socket within 20 s")
        time.sleep(0.05)
    state.server_dir = str(folder)
    state.save(state_file)
    log(f"wineserver pid {server.pid} ({state.prefix.name})")


def stop_wine(state: SessionState) -> bool:
    if not state.prefix.exists():
        return True
    env = session_env(state)
    try:
        subprocess.run([str(WINESERVER), "-k"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
    except subprocess.TimeoutExpired:
        log("wineserver -k did not return within 30 s")
    stopped = True
    if state.wineserver_pid and process_alive(state.wineserver_pid):
        if WINESERVER.name in " ".join(process_cmdline(state.wineserver_pid)) and not wait_gone(
                state.wineserver_pid, 10):
            stopped = stop_pid(state.wineserver_pid)
    # Anything of ours that outlived the server (it should not) goes by its pid.
    for pid in wine_processes(state.prefix):
        log(f"stopping leftover Wine process {pid}: {' '.join(process_cmdline(pid))[:120]}")
        stopped = stop_pid(pid, timeout=2) and stopped
    if stopped and state.server_dir and Path(state.server_dir).name.startswith("server-"):
        shutil.rmtree(state.server_dir, ignore_errors=True)
    log(f"wineserver and Wine processes of {state.prefix.name} " + ("stopped" if stopped else "NOT ALL STOPPED"))
    return stopped


# --- nested sessions (two monitors) -----------------------------------------------------------

def monitor_layout(screens: list[tuple[int, int]]) -> list[tuple[int, int, int, int]]:
    """The monitors (left, top, right, bottom) of `screens` side by side, the first one primary."""
    rects, left = [], 0
    for width, height in screens:
        rects.append((left, 0, left + width, height))
        left += width
    return rects


def add_user_value(prefix: Path, key: str, line: str) -> None:
    """Puts a value line (as user.reg writes it, e.g. '"UseXRandR"="N"') under HKCU `key` of a
    prefix whose wineserver is not running, so the very first Wine process already reads it."""
    user_reg = prefix / "user.reg"
    lines = user_reg.read_text(errors="surrogateescape").split("\n")
    header = "[" + key.replace("\\", "\\\\") + "]"
    for index, text in enumerate(lines):
        if text == header or text.startswith(header + " "):
            at = index + 1
            if at < len(lines) and lines[at].startswith("#time="):
                at += 1
            lines.insert(at, line)
            break
    else:
        lines += [f"{header} 0", line, ""]
    user_reg.write_text("\n".join(lines), errors="surrogateescape")


def nested_state_file(host: SessionState, name: str) -> Path:
    return host.nested_states / f"{name}.json"


def start_nested(host: SessionState, name: str, screens: list[tuple[int, int]],
                 resizable: bool = False) -> SessionState:
    """A session with one monitor per entry of `screens` (width, height), side by side, inside the
    running session `host`: Xephyr with Xinerama on a free display of the host's Xvfb, a copy of the
    template prefix with X11 Driver UseXRandR=N and a persistent wineserver of its own. Checks that
    Wine reports exactly those monitors. Stops whatever it started when it fails.

    `resizable` (one screen only): Xephyr without Xinerama and with `-resizeable`, whose RandR
    offers the usual sizes from 160x160 to 1600x1200, and Wine on RandR as by default, so a
    program's ChangeDisplaySettingsEx really changes the monitor and Wine sends WM_DISPLAYCHANGE."""
    if resizable and len(screens) != 1:
        raise ValueError("a resizable nested session has one screen")
    if host.display is None or not process_alive(host.xvfb_pid):
        raise RuntimeError("the session's Xvfb is not running; nested sessions start inside it")
    state_file = nested_state_file(host, name)
    if state_file.exists():
        log(f"a previous nested session {name!r} was not stopped; stopping it first")
        stop_nested(state_file)
    state = SessionState(root=host.root, screen="+".join(f"{w}x{h}" for w, h in screens),
                         prefix_name=f"prefix-{name}", host_display=host.display)
    state.save(state_file)
    started = time.monotonic()
    try:
        # Each Xephyr screen is a window on the host, placed side by side like the monitors; with
        # Xinerama the clients see one root window across all of them.
        geometry = ["-resizeable"] if resizable else ["+xinerama"]
        for (left, top, right, bottom) in monitor_layout(screens):
            geometry += ["-screen", f"{right - left}x{bottom - top}+{left}+{top}"]
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "XAUTHORITY") and not key.startswith("WINE")}
        env["DISPLAY"] = f":{host.display}"
        start_x_server(state, state_file, f"xephyr-{name}",
                       lambda number: ["Xephyr", f":{number}", *geometry], env=env)

        if not (host.template / ".saver-template-stamp").exists():
            raise RuntimeError(f"no template prefix in {host.template}; the session setup makes it")
        shutil.rmtree(state.prefix, ignore_errors=True)
        subprocess.run(["cp", "-a", str(host.template), str(state.prefix)], check=True, timeout=300)
        # Through RandR Wine sees one output of Xephyr; only the Xinerama path gives it one
        # monitor per screen. Set before the wineserver starts, as Wine reads it at process start.
        if not resizable:
            add_user_value(state.prefix, r"Software\Wine\X11 Driver", '"UseXRandR"="N"')
        start_wineserver(state, state_file)
        check_monitors(state, monitor_layout(screens), xrandr=resizable)
    except BaseException:
        stop_nested(state_file)
        raise
    state.timings["setup_s"] = round(time.monotonic() - started, 2)
    state.save(state_file)
    log(f"nested session {name!r} ready on :{state.display}: {state.screen}, {state.timings['setup_s']} s")
    return state


def check_monitors(state: SessionState, expected: list[tuple[int, int, int, int]], xrandr: bool = False) -> None:
    """Runs the first program of a nested session (it brings up Wine's desktop process there) and
    checks that it sees the expected monitors, the first one primary."""
    from harness import WineSession  # the tests' own code path

    session = WineSession.from_state(state)
    probe_log = state.logs / f"sysprobe-{state.prefix_name}.log"
    result = session.run(session.bin("sysprobe"), timeout=120)
    probe_log.write_text(result.stdout + result.stderr)
    if result.returncode != 0:
        raise RuntimeError(f"sysprobe failed in the nested session ({result.returncode}); see {probe_log}")
    monitors = json.loads(result.stdout)["monitor_rects"]
    seen = sorted((tuple(m["rect"]), m["primary"]) for m in monitors)
    wanted = [(rect, index == 0) for index, rect in enumerate(expected)]
    if seen != wanted:
        raise RuntimeError(f"Wine reports monitors {seen}, expected {wanted}; see {probe_log}")
    if not xrandr and session.reg_read(r"HKCU\Software\Wine\X11 Driver", "UseXRandR") != "N":
        raise RuntimeError("UseXRandR=N did not reach the nested prefix")


def stop_nested(state_file: Path) -> bool:
    """Stops a nested session: its Wine processes, then its Xephyr. True when all are gone."""
    if not state_file.exists():
        return True
    state = SessionState.load(state_file)
    ok = stop_wine(state)
    ok = stop_x_server(state) and ok
    if ok:
        state_file.unlink(missing_ok=True)
    return ok


def stop_all_nested(root: SessionState) -> bool:
    ok = True
    if root.nested_states.is_dir():
        for state_file in sorted(root.nested_states.glob("*.json")):
            ok = stop_nested(state_file) and ok
    return ok


# --- commands ---------------------------------------------------------------------------------

def cleanup(state_file: Path) -> int:
    if not state_file.exists():
        log("no session to stop")
        return 0
    state = SessionState.load(state_file)
    # Nested sessions first: their X servers are clients of the Xvfb stopped last.
    ok = stop_all_nested(state)
    ok = stop_wine(state) and ok
    ok = stop_x_server(state) and ok
    if ok:
        state_file.unlink(missing_ok=True)
    return 0 if ok else 1


def setup(state_file: Path) -> int:
    started = time.monotonic()
    if state_file.exists():
        log("a previous session was not stopped; stopping it first")
        cleanup(state_file)
    state = SessionState(root=str(state_file.parent.resolve()), screen=os.environ.get("SAVER_WINE_SCREEN",
                                                                                      "1024x768x24"))
    stop_all_nested(state)  # left by a run whose cleanup never came
    for folder in (state.logs, state.home, state.scratch, state.artifacts):
        folder.mkdir(parents=True, exist_ok=True)
    for old in list(state.logs.iterdir()) + list(state.artifacts.iterdir()):
        if old.is_file():
            old.unlink()
    (state.home / ".asoundrc").write_text(ASOUNDRC)
    state.save(state_file)

    start_xvfb(state, state_file)
    mark = time.monotonic()
    built = build_template(state)
    state.timings["template_s"] = round(time.monotonic() - mark, 2) if built else 0.0

    mark = time.monotonic()
    shutil.rmtree(state.prefix, ignore_errors=True)
    subprocess.run(["cp", "-a", str(state.template), str(state.prefix)], check=True, timeout=300)
    state.timings["prefix_copy_s"] = round(time.monotonic() - mark, 2)

    start_wineserver(state, state_file)
    mark = time.monotonic()
    check_session(state)
    state.timings["first_program_s"] = round(time.monotonic() - mark, 2)
    state.timings["setup_s"] = round(time.monotonic() - started, 2)
    state.save(state_file)
    log("ready: " + ", ".join(f"{key} {value}" for key, value in state.timings.items()))
    return 0


def check_session(state: SessionState) -> None:
    """Starts the first program, which also brings up Wine's desktop process: its output goes to a
    log here rather than into the pipe of whichever test happens to come first. Then checks that
    the registry set-up is in the copy."""
    from harness import WineSession  # the tests' own code path

    session = WineSession.from_state(state)
    run_logged([WINE, session.bin("wininspect"), "--list"], session.env, state.logs / "desktop.log", 120,
               "the first program of the session")
    managed = session.reg_read(r"HKCU\Software\Wine\X11 Driver", "Managed")
    if managed != "N":
        raise RuntimeError(f"X11 Driver Managed is {managed!r} in the fresh prefix, expected 'N'")


def print_env(state_file: Path) -> int:
    state = SessionState.load(state_file)
    for key in ("DISPLAY", "WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "HOME", "LANG", "LC_ALL", "PATH"):
        print(f"export {key}={shlex.quote(session_env(state)[key])}")
    print(f"export {STATE_ENV}={shlex.quote(str(state_file))}")
    return 0


COMMANDS = {"setup": setup, "cleanup": cleanup, "env": print_env}


def main(argv: list[str]) -> int:
    if len(argv) != 2 or argv[1] not in COMMANDS:
        print(__doc__, file=sys.stderr)
        return 2
    state_file = state_path_from_env()
    try:
        return COMMANDS[argv[1]](state_file)
    except Exception as error:  # one clear line in the CTest log rather than a traceback first
        log(f"FAILED: {error}")
        raise


if __name__ == "__main__":
    sys.exit(main(sys.argv))
