"""Screen savers for the saver's Wine tests: the engine with a package made by saverfixture, the
control ids by name, and the settings key."""

from __future__ import annotations

import re
import tempfile
from pathlib import Path

from harness import WineSession, find_control

_RESOURCE_H = Path(__file__).resolve().parents[2] / "saver" / "resource.h"


def control_ids() -> dict[str, int]:
    """Control name -> id, from the saver's resource header."""
    ids = {}
    for name, value in re.findall(r"#define IDC_(\w+)\s+(\d+)", _RESOURCE_H.read_text()):
        ids[name] = int(value)
    return ids


IDS = control_ids()


def settings_key(title: str) -> str:
    return f"HKEY_CURRENT_USER\\Software\\Lumivista\\{title}"


def make_saver(s: WineSession, name: str = "saver", ext: str = ".scr", **fields) -> Path:
    """Builds `name`+`ext` in the session's scratch folder from the engine and a package whose
    fields are given as keyword arguments (see saverfixture); returns its path."""
    # A folder of its own: every test script of a session shares the scratch folder, and a file
    # left from another script (or still open in one of its programs) must never be reused.
    s.state.scratch.mkdir(parents=True, exist_ok=True)
    folder = Path(tempfile.mkdtemp(prefix="savers-", dir=s.state.scratch))
    out = folder / (name + ext)
    args = [s.windows_path(s.bin("saver")), s.windows_path(out)]
    for key, value in fields.items():
        if isinstance(value, Path):
            value = s.windows_path(value)
        args.append(f"{key}={value}")
    result = s.run(s.bin("saverfixture"), args, timeout=60)
    assert result.returncode == 0, f"saverfixture failed: {result.stderr}"
    return out


def control(window: dict, name: str) -> dict:
    return find_control(window, id=IDS[name])


def bmp_bytes(width: int, height: int, colour_at) -> bytes:
    """A 24-bit BMP file; colour_at(x, y) gives (r, g, b)."""
    import struct
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in (colour_at(x, y) for x in range(width)))
        rows.append(row + b"\0" * (stride - len(row)))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 0, 0, 0, 0)
    return header + info + data


def png_bytes(width: int, height: int, rgba) -> bytes:
    """A PNG file of one colour with alpha, `rgba` = (r, g, b, a)."""
    import struct
    import zlib

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(rgba) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
