"""Installers for the setup program's Wine tests: a one-picture screen saver wrapped by
`scrpack setup` (scrpack.exe under Wine) from a manifest with a [setup] table, the installer's
layout as `scrpack inspect --json` reports it, and shortcut targets read from .lnk files."""

from __future__ import annotations

import json
import re
import struct
import tempfile
import time
from pathlib import Path

from harness import WineSession, find_control
from saver_fixture import bmp_bytes
from slideshow_fixture import _table

_RESOURCE_H = Path(__file__).resolve().parents[2] / "setup" / "resource.h"
IDS = {name: int(value) for name, value in re.findall(r"#define IDC_(\w+)\s+(\d+)", _RESOURCE_H.read_text())}
APPLICATION_TITLE = "Screensaver Setup"
CORRUPTED = "The file is corrupted. Setup can not continue."
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
PROGRAMS = ("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs")


def close_started_savers(s, title):
    """The shell's "install" verb hands the saver file to the system. The test prefix has no action
    for .scr files, and Wine then starts the file itself, which opens the saver's configuration box:
    its window shows that the verb ran on the saver file. Closes it and returns whether it came."""
    try:
        s.inspect(title=title, cls="TSSWindow", timeout=30)
    except AssertionError:
        return False
    s.close_window(title=title, cls="TSSWindow")
    return s.window_gone(title=title, cls="TSSWindow", timeout=20)


def windows_appearing(s, before: set[int], seconds: float) -> list[dict]:
    """The visible top-level windows not in `before` that show up within `seconds`: a program a
    finished process started (the shell's verb) comes a moment later, so absence needs a while."""
    deadline = time.monotonic() + seconds
    while True:
        new = [w for w in s.windows() if w["visible"] and w["hwnd"] not in before]
        if new or time.monotonic() > deadline:
            return new
        time.sleep(1)


def patch_installer(path: Path, placeholder: bytes, replacement: bytes, count: int) -> None:
    """Replaces a placeholder of the same length in an installer's setup data or record, for texts
    that scrpack refuses to write; `count` is how often it must occur."""
    assert len(placeholder) == len(replacement)
    data = path.read_bytes()
    assert data.count(placeholder) == count, f"{placeholder!r} occurs {data.count(placeholder)} times"
    path.write_bytes(data.replace(placeholder, replacement))


def control(window: dict, name: str) -> dict:
    return find_control(window, id=IDS[name])


def make_installer(s: WineSession, title: str, setup: dict, texts: dict[str, bytes] | None = None,
                   saver: dict | None = None) -> Path:
    """Builds "<folder>/Setup.exe" with scrpack setup; `setup` holds the [setup] keys, `saver` more
    [saver] keys, `texts` the files those keys name (file name -> bytes)."""
    s.state.scratch.mkdir(parents=True, exist_ok=True)
    folder = Path(tempfile.mkdtemp(prefix="setup-", dir=s.state.scratch))
    (folder / "blue.bmp").write_bytes(bmp_bytes(32, 24, lambda x, y: (30, 60, 200)))
    for name, data in (texts or {}).items():
        (folder / name).write_bytes(data)
    manifest = folder / "screensaver.toml"
    manifest.write_text(_table("saver", {"title": title, "effects": "none", **(saver or {})}) + _table("setup", setup) +
                        '[[item]]\nfile = "blue.bmp"\n')
    out = folder / "Setup.exe"
    result = s.run(s.bin("scrpack"), ["setup", s.windows_path(manifest), "-o", s.windows_path(out), "-q"],
                   timeout=120)
    assert result.returncode == 0, f"scrpack setup failed ({result.returncode}): {result.stdout}{result.stderr}"
    return out


def inspect_json(s: WineSession, path: Path) -> dict:
    result = s.run(s.bin("scrpack"), ["inspect", s.windows_path(path), "--json"], timeout=60)
    assert result.returncode == 0, f"scrpack inspect failed: {result.stdout}{result.stderr}"
    return json.loads(result.stdout)


def user_folder(s: WineSession, *parts: str) -> Path:
    """A folder of the prefix's user (not Public), e.g. ("Desktop",)."""
    for user in sorted((s.drive_c / "users").iterdir()):
        if user.name.lower() != "public" and user.joinpath(*parts).exists():
            return user.joinpath(*parts)
    raise AssertionError(f"no user folder {'/'.join(parts)} under {s.drive_c / 'users'}")


def link_target(path: Path) -> str:
    """The local target path of a shell link (.lnk), from its LinkInfo."""
    data = path.read_bytes()
    assert data[:4] == b"\x4c\0\0\0", f"{path} is not a shell link"
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    assert flags & 0x2, f"{path} carries no LinkInfo"
    info = data[pos:]
    _, header_size, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from("<IIIIIII", info, 0)
    assert info_flags & 0x1, f"{path} has no local base path"

    def c_string(at: int) -> str:
        return info[at:info.index(b"\0", at)].decode("latin-1")

    if header_size >= 0x24:
        unicode_base = struct.unpack_from("<I", info, 0x1C)[0]
        end = unicode_base
        while info[end:end + 2] != b"\0\0":
            end += 2
        return info[unicode_base:end].decode("utf-16-le")
    return c_string(base_offset) + c_string(suffix_offset)
