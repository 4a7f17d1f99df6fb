#!/usr/bin/env python3
"""Starts and stops the Wine session the end-to-end tests share (the CTest fixture).

    wine_session.py setup     private Xvfb on a free display, fresh prefix, persistent wineserver
    wine_session.py cleanup   stops everything setup started; safe to run any number of times
    wine_session.py env       prints shell exports for poking at the running session by hand

The prefix is copied from a template made once with `wineboot -i` and the registry set-up below;
the template is rebuilt when Wine's version or the set-up changes. Every run gets a fresh copy.
"""

from __future__ import annotations

import hashlib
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


def wait_gone(pid: int, timeout: float) -> bool:
    deadline = time.monotonic() + timeout
    while process_alive(pid):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def stop_pid(pid: int, timeout: float = 5.0) -> bool:
    """SIGTERM, then SIGKILL if it does not go within `timeout`."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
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


def start_xvfb(state: SessionState, state_file: Path) -> None:
    logfile = state.logs / "xvfb.log"
    for number in range(FIRST_DISPLAY, FIRST_DISPLAY + DISPLAY_TRIES):
        if display_taken(number):
            continue
        # -displayfd: Xvfb writes its number there once it accepts clients, so no guessing
        # when it is ready. -noreset: without it the server resets whenever its last client
        # leaves, and pointer moves from separate xdotool calls are lost.
        read_end, write_end = os.pipe()
        with logfile.open("ab") as out:
            xvfb = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", state.screen, "-noreset", "-nolisten", "tcp",
                 "-displayfd", str(write_end)],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                start_new_session=True)
        os.close(write_end)
        state.display, state.xvfb_pid = number, xvfb.pid
        state.save(state_file)
        answer = read_until_closed(read_end, timeout=20)
        os.close(read_end)
        if answer == str(number) and xvfb.poll() is None:
            log(f"Xvfb :{number} ({state.screen}) pid {xvfb.pid}")
            return
        # Lost a race for this number (or the server failed): clear up and try the next one.
        stop_pid(xvfb.pid)
        xvfb.wait(timeout=5)
        state.display = state.xvfb_pid = None
        state.save(state_file)
    raise RuntimeError(f"no free X display in :{FIRST_DISPLAY}..:{FIRST_DISPLAY + DISPLAY_TRIES - 1}; "
                       f"see {logfile}")


def stop_xvfb(state: SessionState) -> bool:
    pid = state.xvfb_pid
    if not pid or not process_alive(pid):
        return True
    cmdline = process_cmdline(pid)
    if not cmdline or "Xvfb" not in Path(cmdline[0]).name or f":{state.display}" not in cmdline:
        log(f"pid {pid} is no longer our Xvfb; leaving it alone")
        return True
    stopped = stop_pid(pid)
    log(f"Xvfb :{state.display} pid {pid} {'stopped' if stopped else 'WOULD NOT STOP'}")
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
    with (state.logs / "wineserver.log").open("ab") as out:
        server = subprocess.Popen([str(WINESERVER), "-f", "-p"], env=session_env(state), stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
    state.wineserver_pid = server.pid
    state.save(state_file)
    deadline = time.monotonic() + 20
    while True:
        folder = server_dir(server.pid)
        if folder and folder.name.startswith("server-") and (folder / "socket").exists():
            break
        if server.poll() is not None:
            raise RuntimeError(f"wineserver exited with {server.returncode}; see {state.logs / 'wineserver.log'}")
        if time.monotonic() > deadline:
            raise RuntimeError(f"wineserver pid {server.pid} opened no socket within 20 s")
        time.sleep(0.05)
    state.server_dir = str(folder)
    state.save(state_file)
    log(f"wineserver pid {server.pid}")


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
    log("wineserver and Wine processes " + ("stopped" if stopped else "NOT ALL STOPPED"))
    return stopped


# --- commands ---------------------------------------------------------------------------------

def cleanup(state_file: Path) -> int:
    if not state_file.exists():
        log("no session to stop")
        return 0
    state = SessionState.load(state_file)
    ok = stop_wine(state)
    ok = stop_xvfb(state) and ok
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
