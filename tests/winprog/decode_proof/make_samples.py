"""Sample pictures for decode_proof, made with ImageMagick and libtiff's tools, together with what
ImageMagick reads back from each file (an old-style JPEG TIFF: what the native libtiff reads): the
reference the cross-built decoders must match.

Run directly (python3 make_samples.py DIR) it writes the samples and prints the expectations."""
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from dataclasses import dataclass, replace
from pathlib import Path

# Odd, non-square size and a picture without symmetry: a wrong row stride, a flip or swapped
# channels all change the pixels.
WIDTH, HEIGHT = 67, 45
DRAWING = [
    "-size", f"{WIDTH}x{HEIGHT}", "gradient:#d02010-#1040e0",
    "-fill", "#30c050", "-draw", "rectangle 4,3 25,17",
    "-fill", "#f0e020", "-draw", "circle 50,30 58,36",
    "-fill", "#101010", "-draw", "polygon 2,44 20,26 30,44",
]
BILEVEL_DRAWING = [
    "-size", f"{WIDTH}x{HEIGHT}", "xc:white", "-fill", "black",
    "-draw", "rectangle 4,3 25,17", "-draw", "circle 50,30 58,36",
    "-draw", "polygon 2,44 20,26 30,44", "-draw", "line 0,0 66,20",
]


@dataclass(frozen=True)
class Expected:
    """One sample and ImageMagick's reading of it, in decode_proof's terms."""
    path: Path
    format: str
    width: int
    height: int
    crc32: int
    first: str
    centre: str
    last: str
    # A decoder refuses a copy cut short. Not so an old-style JPEG TIFF: libtiff reads what is
    # there and leaves the rest grey with a warning, as libjpeg does.
    cut_refused: bool = True

    def line(self):
        return (f"{self.format} {self.width}x{self.height} crc32={self.crc32:08x} "
                f"first={self.first} centre={self.centre} last={self.last}")


def _tool(name):
    path = shutil.which(name)
    if not path:
        sys.exit(f"make_samples: '{name}' not found (install imagemagick and libtiff-tools)")
    return path


def _run(*args):
    subprocess.run([str(a) for a in args], check=True, capture_output=True)


def _convert(*args):
    _run(_tool("convert"), *args)


def _tiffcp(*args):
    _run(_tool("tiffcp"), *args)


def _read_back(path, fmt, pixels_from=None):
    """ImageMagick's decode of the first frame (of pixels_from, when given): size and 8-bit RGBA
    pixels."""
    source = pixels_from or path
    size = subprocess.run([_tool("identify"), "-format", "%w %h", f"{source}[0]"],
                          check=True, capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    rgba = subprocess.run([_tool("convert"), f"{source}[0]", "-depth", "8", "rgba:-"],
                          check=True, capture_output=True).stdout
    if len(rgba) != width * height * 4:
        raise RuntimeError(f"ImageMagick gave {len(rgba)} bytes for {width}x{height} {path}")

    def pixel(x, y):
        return rgba[(y * width + x) * 4:(y * width + x) * 4 + 4].hex()

    return Expected(path, fmt, width, height, zlib.crc32(rgba), pixel(0, 0),
                    pixel(width // 2, height // 2), pixel(width - 1, height - 1))


def _read_back_through_libtiff(path, fmt):
    """The native libtiff's RGBA reading, for the TIFFs ImageMagick reads its own way (it turns an
    old-style JPEG's colours wrong): tiff2rgba writes it out uncompressed for ImageMagick."""
    with tempfile.TemporaryDirectory(prefix="tiff2rgba-") as tmp:
        plain = Path(tmp) / "rgba.tif"
        _run(_tool("tiff2rgba"), path, plain)
        return _read_back(path, fmt, pixels_from=plain)


def _old_style_jpeg_tiff(jpeg, path, width, height):
    """Wraps a baseline 4:2:0 JPEG stream in a TIFF of old-style JPEG compression (6), as early
    scanners and cameras wrote them: the whole stream is both the JPEGInterchangeFormat and the
    one strip. No current tool writes these; libtiff reads them with its old-JPEG codec only."""
    stream = jpeg.read_bytes()
    SHORT, LONG = 3, 4
    entries = [  # tag, type, count, value (or None: an offset filled below)
        (256, LONG, 1, width), (257, LONG, 1, height), (258, SHORT, 3, None),
        (259, SHORT, 1, 6),           # Compression: old-style JPEG
        (262, SHORT, 1, 6),           # PhotometricInterpretation: YCbCr
        (273, LONG, 1, None), (277, SHORT, 1, 3), (278, LONG, 1, height),
        (279, LONG, 1, len(stream)), (284, SHORT, 1, 1),
        (512, SHORT, 1, 1),           # JPEGProc: baseline
        (513, LONG, 1, None), (514, LONG, 1, len(stream)),
        (530, SHORT, 2, None),        # YCbCrSubsampling 2, 2
    ]
    # The three BitsPerSample values follow the directory, the JPEG stream follows them.
    bits_at = 8 + 2 + 12 * len(entries) + 4
    stream_at = bits_at + 6
    out = bytearray(b"II*\0" + struct.pack("<IH", 8, len(entries)))
    for tag, kind, count, value in entries:
        if tag == 258:
            value = bits_at
        elif tag in (273, 513):
            value = stream_at
        if tag == 530:
            out += struct.pack("<HHIHH", tag, kind, count, 2, 2)
        elif kind == SHORT and count == 1:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0) + struct.pack("<3H", 8, 8, 8) + stream
    path.write_bytes(bytes(out))


def make_samples(folder):
    """Writes one file per format and codec into folder; returns their expectations."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    rgb_tif = folder / "source-rgb.tif"
    bilevel_tif = folder / "source-g4.tif"
    _convert(*DRAWING, "-alpha", "off", "-depth", "8", "-compress", "none", rgb_tif)
    # Fax pages: one bit per pixel, zero is white.
    _convert(*BILEVEL_DRAWING, "-monochrome", "-compress", "Group4", bilevel_tif)

    made = []
    # 4:2:0 JPEG, so the decoder's chroma upsampling takes part.
    made.append(("jpeg", folder / "sample.jpg",
                 lambda p: _convert(*DRAWING, "-quality", "85", "-sampling-factor", "2x2", p)))
    # RGBA PNG whose alpha falls from top to bottom.
    made.append(("png", folder / "sample-alpha.png",
                 lambda p: _convert(*DRAWING, "(", "-size", f"{WIDTH}x{HEIGHT}", "gradient:white-black", ")",
                                    "-alpha", "off", "-compose", "copy_opacity", "-composite", "-depth", "8", p)))
    made.append(("tiff", folder / "sample-g4.tif",
                 lambda p: _tiffcp("-c", "g4", "-r", "16", bilevel_tif, p)))
    # Several strips, so strip handling takes part too.
    made.append(("tiff", folder / "sample-deflate.tif",
                 lambda p: _tiffcp("-c", "zip", "-r", "8", rgb_tif, p)))
    made.append(("tiff", folder / "sample-jpeg.tif",
                 lambda p: _tiffcp("-c", "jpeg", "-r", "16", rgb_tif, p)))
    made.append(("gif", folder / "sample.gif",
                 lambda p: _convert(*DRAWING, "-colors", "24", p)))

    expected = []
    for fmt, path, make in made:
        make(path)
        expected.append(_read_back(path, fmt))

    ojpeg_source = folder / "source-420.jpg"
    ojpeg = folder / "sample-ojpeg.tif"
    _convert(*DRAWING, "-quality", "85", "-sampling-factor", "2x2", ojpeg_source)
    _old_style_jpeg_tiff(ojpeg_source, ojpeg, WIDTH, HEIGHT)
    expected.append(replace(_read_back_through_libtiff(ojpeg, "tiff"), cut_refused=False))
    return expected


def make_damaged(folder, samples):
    """Broken copies of the samples that a decoder must refuse: cut short, or not a picture."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    damaged = []
    for sample in (s for s in samples if s.cut_refused):
        data = sample.path.read_bytes()
        cut = folder / f"cut-{sample.path.name}"
        cut.write_bytes(data[:len(data) * 2 // 3])
        damaged.append(cut)
    text = folder / "not-a-picture.png"
    text.write_text("just text\n")
    damaged.append(text)
    return damaged


if __name__ == "__main__":
    for e in make_samples(Path(sys.argv[1] if len(sys.argv) > 1 else "samples")):
        print(f"{e.path}: {e.line()}")
