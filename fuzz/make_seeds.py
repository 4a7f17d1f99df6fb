#!/usr/bin/env python3
"""Writes the seed corpora of the picture, GIF, EXIF, language and manifest fuzzers.

    make_seeds.py FIXTURES OUTDIR

FIXTURES is a folder of the decoder test pictures (tests/codec/make_fixtures.py makes it); OUTDIR
receives one folder per fuzzer. The picture fuzzer's inputs start with two choice bytes (the
extension and the shrink hint), the EXIF fuzzer's with two (the test picture's size).
"""
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile

EXTENSIONS = [".jpg", ".png", ".tif", ".gif", ".bmp", ".rle", ".dib", ".ico", ".wmf", ".emf", ".JPEG", ""]
ROOT = pathlib.Path(__file__).resolve().parent.parent


def write(folder, name, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def app1_segments(jpeg):
    """The payloads of a JPEG's APP1 segments."""
    at = 2
    while at + 4 <= len(jpeg) and jpeg[at] == 0xFF:
        marker, length = jpeg[at + 1], int.from_bytes(jpeg[at + 2:at + 4], "big")
        if marker == 0xDA:
            break
        if marker == 0xE1:
            yield jpeg[at + 4:at + 2 + length]
        at += 2 + length


# The photo fuzzer's formats, by its extension choice, and the Debian encoders that make them.
PHOTO_ENCODERS = [
    (0, "heic", ["heif-enc", "-q", "50", "-o", "{out}", "{in}"]),
    (1, "avif", ["convert", "{in}", "-quality", "50", "{out}"]),
    (2, "webp", ["cwebp", "-quiet", "-q", "50", "{in}", "-o", "{out}"]),
    (3, "jxl", ["cjxl", "-q", "50", "{in}", "{out}"]),
]


def photo_seeds(pictures, folder):
    """Each phone format of the first small PNG fixture, made by the encoders that are installed."""
    source = next((p for p in pictures if p.suffix.lower() == ".png" and p.stat().st_size < 4096), None)
    if source is None:
        return
    with tempfile.TemporaryDirectory() as work:
        for index, ext, command in PHOTO_ENCODERS:
            if shutil.which(command[0]) is None:
                continue
            target = pathlib.Path(work) / f"seed.{ext}"
            args = [str(source) if a == "{in}" else str(target) if a == "{out}" else a for a in command]
            if subprocess.run(args, capture_output=True).returncode == 0 and target.exists():
                for fit in (0, 1):
                    write(folder, f"{ext}-{fit}", bytes([index, fit]) + target.read_bytes())


def tiff_raw(preview):
    """A DNG-like TIFF: IFD0 the preview in one JPEG strip, orientation 6, a SubIFD of lossless raw data."""
    raw = bytes([0xFF, 0xD8, 0xFF, 0xC3, 0x00, 0x0B, 0x10, 0x0B, 0xB8, 0x0F, 0xA0, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9])

    def entry(tag, kind, count, value):
        if kind == 3 and count == 1:
            return struct.pack("<HHIHH", tag, kind, count, value, 0)
        return struct.pack("<HHII", tag, kind, count, value)

    sub = 8 + 2 + 12 * 6 + 4
    data = sub + 2 + 12 * 4 + 4
    ifd0 = [entry(0xFE, 4, 1, 1), entry(0x103, 3, 1, 7), entry(0x111, 4, 1, data), entry(0x112, 3, 1, 6),
            entry(0x117, 4, 1, len(preview)), entry(0x14A, 4, 1, sub)]
    ifd1 = [entry(0xFE, 4, 1, 0), entry(0x103, 3, 1, 7), entry(0x111, 4, 1, data + len(preview)),
            entry(0x117, 4, 1, len(raw))]
    out = b"II*\0" + struct.pack("<I", 8)
    for ifd in (ifd0, ifd1):
        out += struct.pack("<H", len(ifd)) + b"".join(ifd) + struct.pack("<I", 0)
    return out + preview + raw


def raf_raw(preview):
    header = bytearray(100)
    header[0:16] = b"FUJIFILMCCD-RAW "
    header[84:92] = struct.pack(">II", len(header), len(preview))
    return bytes(header) + preview


def cr3_raw(preview):
    uuid = bytes.fromhex("eaf42b5e1c984b88b9fbb7dc406e4d16")
    prvw = struct.pack(">I", 24 + len(preview)) + b"PRVW" + struct.pack(">IHHHHI", 0, 1, 0, 0, 1, len(preview)) + preview
    box = struct.pack(">I", 8 + 16 + 8 + len(prvw)) + b"uuid" + uuid + struct.pack(">II", 0, 1) + prvw
    return struct.pack(">I", 24) + b"ftypcrx " + struct.pack(">I", 1) + b"crx isom" + box


# The photo fuzzer's camera RAW extensions, by its extension choice, and their containers.
RAW_CONTAINERS = [(6, "dng", tiff_raw), (7, "raf", raf_raw), (8, "cr3", cr3_raw)]


def raw_seeds(pictures, folder):
    """Each RAW container around the first JPEG fixture as its preview."""
    source = next((p for p in pictures if p.suffix.lower() == ".jpg"), None)
    if source is None:
        return
    for index, ext, make in RAW_CONTAINERS:
        for fit in (0, 1):
            write(folder, f"{ext}-{fit}", bytes([index, fit]) + make(source.read_bytes()))


def main():
    fixtures, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    pictures = sorted(p for p in fixtures.iterdir() if p.suffix.lower() in (".jpg", ".png", ".tif", ".gif", ".bmp"))
    for n, path in enumerate(pictures):
        data = path.read_bytes()
        ext = path.suffix.lower()
        write(out / "picture", path.name, bytes([EXTENSIONS.index(ext), n % 3]) + data)
        if ext == ".gif":
            write(out / "gif_composer", path.name, data)
        if ext == ".jpg":
            for k, app1 in enumerate(app1_segments(data)):
                write(out / "exif", f"{path.stem}-{k}", bytes([6, 4]) + app1)
    write(out / "exif", "empty", bytes([2, 2]))
    photo_seeds(pictures, out / "photo")
    raw_seeds(pictures, out / "photo")
    # The metadata reader: every fixture and phone format as it is (the JPEGs carry EXIF blocks).
    for path in pictures:
        write(out / "meta", path.name, path.read_bytes())
    if (out / "photo").is_dir():
        for seed in sorted((out / "photo").glob("*-0")):
            write(out / "meta", seed.name, seed.read_bytes()[2:])

    tables = {
        "setup": "[Setup]\nSetup\nNext >=Weiter >\nCancel=Abbrechen\nOne#13Two=Eins#13Zwei\n",
        "saver": "Saver\r\nSeconds=Sekunden\r\n=leer\r\nno equals sign\r\nSeconds=zweimal\r\n",
        "all": "Hello=Hallo\nSection\nA=B=C\n",
    }
    for name, text in tables.items():
        section = "Setup" if name == "setup" else "Saver" if name == "saver" else ""
        write(out / "language", name, section.encode("cp1252") + b"\0" + text.encode("cp1252"))

    for toml in sorted((ROOT / "examples").glob("*/screensaver.toml")):
        write(out / "manifest", toml.parent.name + ".toml", toml.read_bytes())
    write(out / "manifest", "minimal.toml", b'[saver]\ntitle = "Fuzz"\n')


if __name__ == "__main__":
    main()
