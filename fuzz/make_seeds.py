#!/usr/bin/env python3
"""Writes the seed corpora of the picture, GIF, EXIF, language and manifest fuzzers.

    make_seeds.py FIXTURES OUTDIR

FIXTURES is a folder of the decoder test pictures (tests/codec/make_fixtures.py makes it); OUTDIR
receives one folder per fuzzer. The picture fuzzer's inputs start with two choice bytes (the
extension and the shrink hint), the EXIF fuzzer's with two (the test picture's size).
"""
import os
import pathlib
import sys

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
