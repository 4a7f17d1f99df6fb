"""Screen pictures as plain RGB pixels, read through ImageMagick's PPM output (stdlib only)."""

from __future__ import annotations

import subprocess
from collections import Counter
from pathlib import Path

RGB = tuple[int, int, int]


def rgb_from_colorref(value: int) -> RGB:
    """A Windows COLORREF (0x00BBGGRR) as (r, g, b)."""
    return value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF


class Image:
    def __init__(self, width: int, height: int, data: bytes):
        if len(data) != width * height * 3:
            raise ValueError(f"{width}x{height} RGB needs {width * height * 3} bytes, got {len(data)}")
        self.width, self.height, self.data = width, height, data

    @classmethod
    def from_ppm(cls, blob: bytes) -> Image:
        fields, pos = [], 0
        while len(fields) < 4:
            while blob[pos : pos + 1].isspace():
                pos += 1
            if blob[pos : pos + 1] == b"#":
                pos = blob.index(b"\n", pos) + 1
                continue
            end = pos
            while not blob[end : end + 1].isspace():
                end += 1
            fields.append(blob[pos:end])
            pos = end
        magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
        if magic != b"P6" or maxval != 255:
            raise ValueError(f"expected an 8-bit binary PPM, got {magic!r} with maximum {maxval}")
        return cls(width, height, blob[pos + 1 : pos + 1 + width * height * 3])

    @classmethod
    def load(cls, path: Path | str) -> Image:
        """Any picture ImageMagick reads (PNG screenshots, BMP, ...)."""
        result = subprocess.run(["convert", str(path), "-depth", "8", "ppm:-"], capture_output=True, timeout=60)
        if result.returncode != 0:
            raise RuntimeError(f"convert {path} failed: {result.stderr.decode(errors='replace')}")
        return cls.from_ppm(result.stdout)

    def pixel(self, x: int, y: int) -> RGB:
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel {x},{y} outside {self.width}x{self.height}")
        offset = (y * self.width + x) * 3
        return self.data[offset], self.data[offset + 1], self.data[offset + 2]

    def crop(self, left: int, top: int, right: int, bottom: int) -> Image:
        """The part left <= x < right, top <= y < bottom, clipped to the picture."""
        left, top = max(left, 0), max(top, 0)
        right, bottom = min(right, self.width), min(bottom, self.height)
        if right <= left or bottom <= top:
            return Image(0, 0, b"")
        rows = [self.data[(y * self.width + left) * 3 : (y * self.width + right) * 3] for y in range(top, bottom)]
        return Image(right - left, bottom - top, b"".join(rows))

    def count(self, colour: RGB, tolerance: int = 0) -> int:
        """Pixels within `tolerance` of `colour` in every channel."""
        if tolerance == 0:
            return sum(1 for pixel in self._pixels() if pixel == tuple(colour))
        return sum(1 for pixel in self._pixels() if all(abs(a - b) <= tolerance for a, b in zip(pixel, colour)))

    def fraction(self, colour: RGB, tolerance: int = 0) -> float:
        total = self.width * self.height
        return self.count(colour, tolerance) / total if total else 0.0

    def colours(self) -> Counter:
        """How often each colour occurs; `.most_common(3)` makes a good failure message."""
        return Counter(self._pixels())

    def _pixels(self):
        data = self.data
        return ((data[i], data[i + 1], data[i + 2]) for i in range(0, len(data), 3))
