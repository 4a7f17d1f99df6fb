#!/usr/bin/env python3
"""The codec library's Windows build under Wine: the cross-built JPEG, PNG, TIFF and GIF libraries
and our BMP reader decode as ImageMagick does, icons and cursors come through the system's icon
loader with their transparency, metafiles through GDI with transparent surroundings."""

import json
import os
import struct
import subprocess
import sys
from pathlib import Path

from harness import WineTestCase, main

GENERATOR = Path(__file__).resolve().parents[2] / "codec" / "make_fixtures.py"
CONVERT = "/usr/bin/convert"
JPEG_TOLERANCE = 2

# Fixtures of the unit tests, one or more per decoder path: name, extension, tolerance.
LIBRARY_CASES = [
    ("jpeg_420", "jpg", JPEG_TOLERANCE), ("jpeg_progressive", "jpg", JPEG_TOLERANCE),
    ("jpeg_ycck", "jpg", JPEG_TOLERANCE), ("jpeg_exif_6", "jpg", JPEG_TOLERANCE),
    ("png_rgba16_interlaced", "png", 0), ("png_p4", "png", 0), ("png_g8_trns", "png", 0),
    ("tiff_strips_lzw", "tif", 0), ("tiff_tiles_jpeg", "tif", JPEG_TOLERANCE), ("tiff_g4", "tif", 0),
    ("tiff_fax2tiff_g3", "tif", 0), ("tiff_palette", "tif", 0), ("tiff_orient_8", "tif", 0),
    ("gif_transparent", "gif", 0), ("gif_interlaced", "gif", 0),
    ("bmp_rle4", "bmp", 0), ("bmp_32_alpha", "bmp", 0), ("bmp_16_565", "bmp", 0),
]


def compare(got: bytes, want: bytes, tolerance: int) -> str:
    """Empty when the RGBA buffers match within tolerance (colour of pixels clear in both ignored)."""
    if len(got) != len(want):
        return f"{len(got)} bytes, reference {len(want)}"
    bad = 0
    for i in range(0, len(want), 4):
        g, w = got[i:i + 4], want[i:i + 4]
        channels = range(3, 4) if g[3] == 0 and w[3] == 0 else range(4)
        if any(abs(g[c] - w[c]) > tolerance for c in channels):
            bad += 1
    return f"{bad} pixels differ" if bad else ""


def biggest_icon_entry(data: bytes) -> int:
    """Index of the entry the decoder takes: the largest area, then the most bits per pixel."""
    count = struct.unpack_from("<H", data, 4)[0]
    best, best_key = 0, None
    for i in range(count):
        w, h, _, _, _, bpp, _, _ = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        key = ((w or 256) * (h or 256), bpp)
        if best_key is None or key > best_key:
            best, best_key = i, key
    return best


def metafile_records() -> tuple[bytes, bytes]:
    """A placeable WMF (red) and an EMF (blue), each a 100 x 50 picture holding one filled
    rectangle from (20, 10) to (80, 40) without an outline."""
    def record(function, *params):
        return struct.pack("<IH", 3 + len(params), function) + b"".join(struct.pack("<h", p) for p in params)

    brush = struct.pack("<IHHIH", 7, 0x02FC, 0, 0x000000FF, 0)         # solid red
    null_pen = struct.pack("<IHHhhI", 8, 0x02FA, 5, 0, 0, 0)            # PS_NULL
    body = (record(0x020B, 0, 0) + record(0x020C, 750, 1500) + brush + null_pen + record(0x012D, 0)
            + record(0x012D, 1) + record(0x041B, 600, 1200, 150, 300) + record(0x0000))
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 2, 8, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 1500, 750, 1440, 0)
    checksum = 0
    for i in range(10):
        checksum ^= struct.unpack_from("<H", placeable, 2 * i)[0]
    wmf = placeable + struct.pack("<H", checksum) + header + body

    records = [
        struct.pack("<IIIIII", 39, 24, 1, 0, 0x00FF0000, 0),      # CREATEBRUSHINDIRECT, blue
        struct.pack("<III", 37, 12, 1),                           # SELECTOBJECT brush
        struct.pack("<III", 37, 12, 0x80000008),                  # SELECTOBJECT NULL_PEN
        struct.pack("<IIiiii", 43, 24, 20, 10, 80, 40),           # RECTANGLE
        struct.pack("<IIIII", 14, 20, 0, 16, 20),                 # EOF
    ]
    size = 88 + sum(len(r) for r in records)
    emf_header = struct.pack("<II4i4iIIIIHHIIIiiii", 1, 88, 0, 0, 99, 49, 0, 0, 2645, 1322, 0x464D4520, 0x10000,
                             size, len(records) + 1, 2, 0, 0, 0, 0, 1024, 768, 271, 203)
    return wmf, emf_header + b"".join(records)


class CodecTest(WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work = Path(os.environ["SAVER_WINE_BIN"]).parent / "wine" / "codec"
        cls.fixtures = cls.work / "fixtures"
        subprocess.run([sys.executable, str(GENERATOR), str(cls.fixtures)], check=True)

    def decode(self, files: list[Path]) -> list[dict]:
        out = self.work / "out"
        out.mkdir(parents=True, exist_ok=True)
        for old in out.glob("*.rgba"):
            old.unlink()
        args = [self.s.windows_path(out)] + [self.s.windows_path(f) for f in files]
        result = self.s.run(self.s.bin("codec_probe"), args, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        reports = json.loads(result.stdout)
        for i, report in enumerate(reports):
            report["pixels"] = (out / f"{i}.rgba").read_bytes() if report["ok"] else b""
        return reports

    def test_library_formats_decode_as_imagemagick_does(self):
        files = [self.fixtures / f"{name}.{ext}" for name, ext, _ in LIBRARY_CASES]
        for (name, _, tolerance), report in zip(LIBRARY_CASES, self.decode(files)):
            with self.subTest(name):
                self.assertTrue(report["ok"], report.get("error"))
                width, height = map(int, (self.fixtures / f"{name}.size").read_text().split())
                self.assertEqual((report["width"], report["height"]), (width, height))
                self.assertEqual(compare(report["pixels"], (self.fixtures / f"{name}.rgba").read_bytes(), tolerance), "")

    def test_icons_and_cursors_keep_their_transparency(self):
        icons = self.work / "icons"
        icons.mkdir(parents=True, exist_ok=True)
        seeda = self.fixtures / "seeda.png"
        # file: how it is made, and what its alpha values must be (partial: some between 0 and 255)
        made = {
            "alpha.ico": ([seeda, "-resize", "32x32!"], "partial"),
            "sizes.ico": ([seeda, "-define", "icon:auto-resize=48,32,16"], "partial"),
            "png256.ico": ([seeda, "-resize", "256x256!"], "partial"),
            # 4 bits per pixel: transparency from the AND mask alone
            "masked.ico": ([seeda, "-resize", "32x32!", "-channel", "A", "-threshold", "50%", "+channel",
                            "-colors", "16", "-type", "PaletteAlpha"], {0, 255}),
            "arrow.cur": ([self.fixtures / "seed.png", "-resize", "32x32!"], {255}),
        }
        for name, (args, _) in made.items():
            subprocess.run([CONVERT, *map(str, args), str(icons / name)], check=True)
        self.assertEqual((icons / "png256.ico").read_bytes()[22:26], b"\x89PNG", "ImageMagick wrote no PNG entry")
        reports = self.decode([icons / name for name in made])
        for name, report in zip(made, reports):
            with self.subTest(name):
                self.assertTrue(report["ok"], report.get("error"))
                entry = biggest_icon_entry((icons / name).read_bytes())
                ref = subprocess.run([CONVERT, f"ico:{icons / name}[{entry}]", "-depth", "8", "rgba:-"],
                                     check=True, capture_output=True).stdout
                size = subprocess.run([CONVERT, f"ico:{icons / name}[{entry}]", "-format", "%w %h", "info:"],
                                      check=True, capture_output=True, text=True).stdout.split()
                self.assertEqual([report["width"], report["height"]], list(map(int, size)))
                self.assertEqual(compare(report["pixels"], ref, 0), "")
                alphas = {report["pixels"][i] for i in range(3, len(report["pixels"]), 4)}
                expected = made[name][1]
                if expected == "partial":
                    self.assertTrue(alphas - {0, 255}, "no partly transparent pixel")
                else:
                    self.assertEqual(alphas, expected)

    def test_metafiles_draw_on_transparency(self):
        wmf, emf = metafile_records()
        folder = self.work / "metafiles"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "red.wmf").write_bytes(wmf)
        (folder / "blue.emf").write_bytes(emf)
        for name, colour, report in zip(["red.wmf", "blue.emf"], [(255, 0, 0), (0, 0, 255)],
                                        self.decode([folder / "red.wmf", folder / "blue.emf"])):
            with self.subTest(name):
                self.assertTrue(report["ok"], report.get("error"))
                self.assertEqual((report["width"], report["height"]), (100, 50))
                px = report["pixels"]

                def at(x, y):
                    return tuple(px[(y * 100 + x) * 4:(y * 100 + x) * 4 + 4])

                self.assertEqual(at(50, 25), colour + (255,))
                self.assertEqual(at(25, 12), colour + (255,))
                for x, y in [(2, 2), (97, 47), (50, 5), (10, 25), (90, 25)]:
                    self.assertEqual(at(x, y)[3], 0, f"({x}, {y}) is not transparent")
                covered = sum(1 for i in range(3, len(px), 4) if px[i] == 255)
                self.assertAlmostEqual(covered, 60 * 30, delta=150)


if __name__ == "__main__":
    main()
