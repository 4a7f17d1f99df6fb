"""Where a Wine test session lives and the environment its programs run in.

The session is started once per CTest run by ``wine_session.py setup`` and described in a small
JSON state file; every test finds that file through the SAVER_WINE_SESSION variable, so tests never
need to know the display number or prefix the setup happened to choose.
"""

from __future__ import annotations

import json
import os
from dataclasses import asdict, dataclass, field
from pathlib import Path

STATE_ENV = "SAVER_WINE_SESSION"  # path of the state file
BIN_ENV = "SAVER_WINE_BIN"  # folder of the built Windows programs

WINE_DIR = Path(os.environ.get("SAVER_WINE_DIR", "/usr/lib/wine"))
WINE = WINE_DIR / "wine64"
WINESERVER = WINE_DIR / "wineserver"

# Mono and Gecko are not installed; without these overrides Wine offers to download them.
DLL_OVERRIDES = "mscoree,mshtml="

# Variables of the caller that would leak into, or redirect, the session.
_DROPPED_PREFIXES = ("WINE", "XDG_")
_DROPPED = {"DISPLAY", "XAUTHORITY", "LANG", "LANGUAGE", "LC_ALL", "HOME", "ALSA_CONFIG_PATH"}


@dataclass
class SessionState:
    root: str  # build/win64/wine: prefix, template, home, logs live here
    screen: str = "1024x768x24"
    display: int | None = None
    xvfb_pid: int | None = None  # the session's X server: Xvfb, or Xephyr for a nested session
    wineserver_pid: int | None = None
    server_dir: str | None = None  # the wineserver's socket folder, removed on cleanup
    timings: dict = field(default_factory=dict)
    # A nested session (two monitors) runs its X server inside the main session's Xvfb on
    # `host_display` and has a prefix of its own, so its registry and wineserver stay apart.
    prefix_name: str = "prefix"
    host_display: int | None = None

    @property
    def root_dir(self) -> Path:
        return Path(self.root)

    @property
    def prefix(self) -> Path:
        return self.root_dir / self.prefix_name

    @property
    def template(self) -> Path:
        return self.root_dir / "template"

    @property
    def home(self) -> Path:
        # A private HOME: Wine links the user folders into HOME and ALSA reads ~/.asoundrc from it,
        # so nothing of the real user's home is touched or used.
        return self.root_dir / "home"

    @property
    def logs(self) -> Path:
        return self.root_dir / "logs"

    @property
    def artifacts(self) -> Path:
        return self.root_dir / "artifacts"

    @property
    def scratch(self) -> Path:
        return self.root_dir / "tmp"

    @property
    def nested_states(self) -> Path:
        """Folder of the state files of nested sessions started inside this one."""
        return self.root_dir / "nested"

    def save(self, path: Path) -> None:
        path.parent.mkdir(parents=True, exist_ok=True)
        tmp = path.with_suffix(".tmp")
        tmp.write_text(json.dumps(asdict(self), indent=2) + "\n")
        tmp.replace(path)

    @classmethod
    def load(cls, path: Path) -> SessionState:
        return cls(**json.loads(path.read_text()))


def process_alive(pid: int | None) -> bool:
    """True while `pid` runs; a zombie (ended, not yet reaped) counts as gone."""
    if not pid:
        return False
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def state_path_from_env() -> Path:
    value = os.environ.get(STATE_ENV)
    if not value:
        raise RuntimeError(
            f"{STATE_ENV} is not set: run the Wine tests through ctest (cd build/win64 && ctest -L wine), "
            f"or set it to build/win64/wine/session.json after `python3 tests/wine/wine_session.py setup`"
        )
    return Path(value)


def session_env(state: SessionState, prefix: Path | None = None) -> dict[str, str]:
    """The environment every Wine program, xdotool and ImageMagick call of the session gets."""
    env = {
        key: value
        for key, value in os.environ.items()
        if not key.startswith(_DROPPED_PREFIXES) and key not in _DROPPED
    }
    env.update(
        WINEPREFIX=str(prefix or state.prefix),
        WINEDEBUG="-all",
        WINEDLLOVERRIDES=DLL_OVERRIDES,
        HOME=str(state.home),
        # Wine turns command lines and console output into Windows text through the Unix locale.
        LANG="C.UTF-8",
        LC_ALL="C.UTF-8",
        PATH=f"{WINE_DIR}{os.pathsep}{os.environ.get('PATH', '/usr/bin:/bin')}",
    )
    if state.display is not None:
        env["DISPLAY"] = f":{state.display}"
    return env
