"""Screen savers with pictures for the slideshow's Wine tests: test pictures of one solid colour
each (so a screen sample tells which item is on screen), a manifest for scrpack, and the package
built by scrpack.exe under Wine."""

from __future__ import annotations

import subprocess
import tempfile
import time
from pathlib import Path

from harness import WineSession
from image import Image
from saver_fixture import bmp_bytes

# Item colours, far apart so GDI rounding never confuses them.
PALETTE = [(220, 40, 40), (40, 200, 60), (40, 80, 230), (240, 220, 30), (200, 50, 220), (30, 210, 220)]


def picture(s: WineSession, colour, name: str, size=(64, 48)) -> Path:
    """A BMP of one colour with a white square in its top-left corner (so scaling shows)."""
    path = s.state.scratch / name
    w, h = size
    path.write_bytes(bmp_bytes(w, h, lambda x, y: (255, 255, 255) if x < w // 4 and y < h // 4 else colour))
    return path


def wav(path: Path, seconds: float, frequency: int) -> Path:
    """A quiet sine tone, 16-bit mono at 22050 Hz: a melody or an enter sound of a test."""
    subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16", str(path), "synth", str(seconds), "sine",
                    str(frequency), "vol", "0.1"], check=True)
    return path


def _toml_value(value) -> str:
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float)):
        return str(value)
    if isinstance(value, Path):
        return '"' + str(value).replace("\\", "/") + '"'
    if isinstance(value, list):
        return "[" + ", ".join(_toml_value(v) for v in value) + "]"
    if isinstance(value, dict):
        return "{ " + ", ".join(f"{k} = {_toml_value(v)}" for k, v in value.items()) + " }"
    return '"' + str(value).replace("\\", "\\\\").replace('"', '\\"') + '"'


def _table(name: str, values: dict) -> str:
    return f"[{name}]\n" + "".join(f"{k} = {_toml_value(v)}\n" for k, v in values.items())


def build_saver(s: WineSession, title: str, items: list[dict], saver: dict | None = None,
                defaults: dict | None = None, background: dict | None = None, ext: str = ".scr",
                logo: dict | None = None, masks: list[Path] | None = None,
                melodies: list[Path] | None = None, keep_broken: bool = False,
                sounds: list[Path] | None = None) -> Path:
    """A screen saver made by scrpack from a manifest: `items` are [[item]] tables (each with a
    `file`), `saver`/`defaults`/`background` extra keys of those tables, `logo` the [logo] table,
    `masks`, `melodies` and `sounds` the files of the [[mask]], [[melody]] and [[sound]] tables. `keep_broken` packs
    pictures that do not decode (scrpack refuses them otherwise)."""
    # A folder of its own: every test script of a session shares the scratch folder, and a file
    # left from another script (or still open in one of its programs) must never be reused.
    s.state.scratch.mkdir(parents=True, exist_ok=True)
    folder = Path(tempfile.mkdtemp(prefix="slides-", dir=s.state.scratch))
    text = _table("saver", {"title": title, "effects": "none", **(saver or {})})
    text += _table("defaults", {"seconds": 2, **(defaults or {})})
    text += _table("background", {"color1": "#000000", "color2": "#000000", **(background or {})})
    if logo:
        text += _table("logo", logo)
    for mask in masks or []:
        text += f"[[mask]]\nfile = {_toml_value(mask)}\n"
    for sound in sounds or []:
        text += f"[[sound]]\nfile = {_toml_value(sound)}\n"
    for melody in melodies or []:
        text += f"[[melody]]\nfile = {_toml_value(melody)}\n"
    for item in items:
        text += "[[item]]\n" + "".join(f"{k} = {_toml_value(v)}\n" for k, v in item.items())
    manifest = folder / "screensaver.toml"
    manifest.write_text(text)
    out = folder / ("slides" + ext)
    result = s.run(s.bin("scrpack"), ["build", s.windows_path(manifest), "-o", s.windows_path(out),
                                      "--engine", s.windows_path(s.bin("saver")), "-q",
                                      *(["--keep-broken"] if keep_broken else [])], timeout=120)
    assert result.returncode == 0, f"scrpack build failed ({result.returncode}): {result.stdout}{result.stderr}"
    return out


def closest_item(colour, tolerance: int = 24) -> int | None:
    """The index in PALETTE of a sampled colour, None when it is none of them."""
    for index, item in enumerate(PALETTE):
        if all(abs(a - b) <= tolerance for a, b in zip(colour, item)):
            return index
    return None


def watch_items(s: WineSession, point: tuple[int, int], seconds: float) -> list[tuple[float, int | None]]:
    """Samples the screen at `point` for `seconds`; returns (time, palette index) at every change."""
    changes: list[tuple[float, int | None]] = []
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        index = closest_item(s.grab().pixel(*point))
        if not changes or changes[-1][1] != index:
            changes.append((time.monotonic() - start, index))
        time.sleep(0.05)
    return changes


def shown_order(changes: list[tuple[float, int | None]]) -> list[int]:
    """The palette indices in the order they appeared, without the moments in between."""
    order = [index for _, index in changes if index is not None]
    return [index for i, index in enumerate(order) if i == 0 or order[i - 1] != index]


def compare(a, b) -> tuple[float, float]:
    """Mean absolute channel difference and the fraction of pixels that differ by more than 8."""
    assert (a.width, a.height) == (b.width, b.height), f"{a.width}x{a.height} vs {b.width}x{b.height}"
    total, off = 0, 0
    da, db = a.data, b.data
    for i in range(0, len(da), 3):
        d = max(abs(da[i] - db[i]), abs(da[i + 1] - db[i + 1]), abs(da[i + 2] - db[i + 2]))
        total += abs(da[i] - db[i]) + abs(da[i + 1] - db[i + 1]) + abs(da[i + 2] - db[i + 2])
        off += d > 8
    pixels = a.width * a.height
    return total / (3 * pixels), off / pixels


def assert_screen_is_rendered_item(test, shot, saver: Path, item: int, look: tuple = ()) -> None:
    """`shot` (a screenshot of one monitor) equals what `scrpack render` makes of `item` at the
    shot's size (`look`: more render options, such as `--fill` or `--pair N`). The Windows scrpack
    draws text with the same system renderer as the saver."""
    s = test.s
    s.state.scratch.mkdir(parents=True, exist_ok=True)
    reference = Path(tempfile.mkstemp(prefix=f"item{item}-render-", suffix=".png", dir=s.state.scratch)[1])
    result = s.run(s.bin("scrpack"), ["render", s.windows_path(saver), "--item", item, "--size",
                                      f"{shot.width}x{shot.height}", "--seed", 1, *look, "-o", s.windows_path(reference)],
                   timeout=60)
    test.assertEqual(result.returncode, 0, result.stdout + result.stderr)
    mean, off = compare(shot, Image.load(reference))
    test.assertLess(mean, 1.0)
    test.assertLess(off, 0.002)
