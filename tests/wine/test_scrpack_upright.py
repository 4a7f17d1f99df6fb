#!/usr/bin/env python3
"""scrpack.exe stores pictures upright as the native scrpack does: JPEGs whose EXIF asks for a turn
come out of the package turned (losslessly through the cross-built TurboJPEG where the size allows,
encoded again where it does not), at their upright size, with no turn left in their EXIF."""

import struct
import subprocess
import tempfile
from pathlib import Path

from harness import WineTestCase, main

RED, LIME, BLUE, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)
# file, size, EXIF orientation, upright quadrant colours (top-left, top-right, bottom-left, bottom-right)
PICTURES = [
    ("a-turned.jpg", (64, 48), 6, (BLUE, RED, YELLOW, LIME)),
    ("b-upside.jpg", (64, 48), 3, (YELLOW, BLUE, LIME, RED)),
    # Not a whole number of blocks high: the quarter turn cannot be lossless.
    ("c-odd.jpg", (70, 50), 6, (BLUE, RED, YELLOW, LIME)),
    ("d-upright.jpg", (64, 48), 1, (RED, LIME, BLUE, YELLOW)),
]


def with_orientation(jpeg: bytes, orientation: int) -> bytes:
    """The JPEG with an APP1 EXIF block whose IFD0 holds only the orientation."""
    tiff = b"II*\0" + struct.pack("<IHHHIHI", 8, 1, 0x0112, 3, 1, orientation, 0) + b"\0\0"
    payload = b"Exif\0\0" + tiff
    return jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload + jpeg[2:]


def pixel(path: Path, x: int, y: int) -> tuple[int, ...]:
    raw = subprocess.run(["convert", str(path), "-crop", f"1x1+{x}+{y}", "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return tuple(raw[:3])


class ScrpackUprightTest(WineTestCase):
    def setUp(self):
        super().setUp()
        self.s.state.scratch.mkdir(parents=True, exist_ok=True)
        self.folder = Path(tempfile.mkdtemp(prefix="upright-", dir=self.s.state.scratch))
        (self.folder / "pics").mkdir()
        for name, (w, h), orientation, _ in PICTURES:
            plain = self.folder / f"{name}.plain.jpg"
            subprocess.run(["convert", "-size", f"{w // 2}x{h // 2}", "xc:red", "xc:lime", "+append", "(",
                            "-size", f"{w - w // 2}x{h - h // 2}", "xc:blue", "xc:yellow", "+append", ")", "-append",
                            "-quality", "92", "-sampling-factor", "2x2", str(plain)], check=True)
            data = plain.read_bytes()
            (self.folder / "pics" / name).write_bytes(with_orientation(data, orientation) if orientation != 1 else data)

    def scrpack(self, *args):
        return self.s.run(self.s.bin("scrpack"), list(args), timeout=120)

    def test_turned_jpegs_are_stored_upright(self):
        manifest = self.folder / "show.toml"
        manifest.write_text('[saver]\ntitle = "Upright"\n[[items]]\nfiles = ["pics/*.jpg"]\n')
        engine = self.folder / "engine.exe"
        engine.write_bytes(b"MZ stand-in engine\n")
        out = self.folder / "show.scr"
        built = self.scrpack("build", self.s.windows_path(manifest), "-o", self.s.windows_path(out), "--engine",
                             self.s.windows_path(engine))
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertIn("4 items of which 3 turned upright", built.stdout)
        for i, (name, (w, h), orientation, colours) in enumerate(PICTURES):
            with self.subTest(name):
                item = self.folder / f"item{i}.jpg"
                got = self.scrpack("extract", self.s.windows_path(out), "--item", str(i), "-o", self.s.windows_path(item))
                self.assertEqual(got.returncode, 0, got.stdout + got.stderr)
                size = (h, w) if orientation in (5, 6, 7, 8) else (w, h)
                info = subprocess.run(["identify", "-format", "%w %h %[EXIF:Orientation]", str(item)], check=True,
                                      capture_output=True, text=True).stdout.split()
                self.assertEqual((int(info[0]), int(info[1])), size)
                self.assertIn(info[2:], ([], ["1"]), "a turn is still asked for")
                uw, uh = size
                for (x, y), colour in zip([(uw // 4, uh // 4), (3 * uw // 4, uh // 4), (uw // 4, 3 * uh // 4),
                                           (3 * uw // 4, 3 * uh // 4)], colours):
                    got_colour = pixel(item, x, y)
                    self.assertTrue(all(abs(a - b) <= 40 for a, b in zip(got_colour, colour)),
                                    f"{name} at {x},{y}: {got_colour} instead of {colour}")


if __name__ == "__main__":
    main()
