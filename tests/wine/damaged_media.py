"""Damaged and hostile slideshow items for the Wine tests, made at test time: cut short, bit
flipped, wrongly named, empty, declaring huge sizes in a few bytes, a GIF of thousands of frames and
a video that does not play. Every maker returns the file's bytes; the extension is the item's."""

from __future__ import annotations

import struct
import zlib

from saver_fixture import bmp_bytes, png_bytes

GREY = (128, 128, 128)


def _png_chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_declaring(width: int, height: int, inflated: int) -> bytes:
    """An 8-bit RGB PNG whose data inflates to `inflated` zero bytes, far fewer than it declares."""
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header) +
            _png_chunk(b"IDAT", zlib.compress(bytes(inflated), 9)) + _png_chunk(b"IEND", b""))


def tiff_lzw_declaring(width: int, height: int, data_bytes: int) -> bytes:
    """A single-strip LZW RGB TIFF holding `data_bytes` bytes of codes."""
    entries = [(256, 4, width), (257, 4, height), (258, 3, None), (259, 3, 5), (262, 3, 2), (273, 4, None),
               (277, 3, 3), (278, 4, height), (279, 4, data_bytes), (284, 3, 1)]
    ifd = 8
    bits_at = ifd + 2 + 12 * len(entries) + 4
    strip_at = bits_at + 6
    out = b"II*\0" + struct.pack("<I", ifd) + struct.pack("<H", len(entries))
    for tag, kind, value in entries:
        if tag == 258:
            out += struct.pack("<HHII", tag, 3, 3, bits_at)
        elif tag == 273:
            out += struct.pack("<HHII", tag, 4, 1, strip_at)
        elif kind == 3:
            out += struct.pack("<HHIHH", tag, 3, 1, value, 0)
        else:
            out += struct.pack("<HHII", tag, 4, 1, value)
    out += struct.pack("<I", 0) + struct.pack("<HHH", 8, 8, 8)
    return out + b"\x80" + bytes(data_bytes - 1)


def bmp_rle8_declaring(width: int, height: int) -> bytes:
    """An RLE8 bitmap of one run and the end-of-bitmap code."""
    runs = bytes([255, 1, 0, 1])
    bits_at = 14 + 40 + 1024
    header = struct.pack("<2sIHHI", b"BM", bits_at + len(runs), 0, 0, bits_at)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(runs), 0, 0, 0, 0)
    palette = b"".join(struct.pack("<I", i * 0x010101) for i in range(256))
    return header + info + palette + runs


def _gif_solid_codes(pixels: int, index: int) -> bytes:
    """LZW data (minimum code size 2) for `pixels` copies of a colour index: a clear code before
    every two literals keeps every code 3 bits wide."""
    codes = []
    for n in range(pixels):
        if n % 2 == 0:
            codes.append(4)
        codes.append(index)
    codes.append(5)
    value = bits = 0
    out = bytearray()
    for code in codes:
        value |= code << bits
        bits += 3
        while bits >= 8:
            out.append(value & 0xFF)
            value >>= 8
            bits -= 8
    if bits:
        out.append(value & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + out[i:i + 255] for i in range(0, len(out), 255))
    return bytes([2]) + blocks + b"\0"


def gif_frames(screen: tuple[int, int], frames: list[tuple[int, int, int, int, int]], delay_cs: int = 10) -> bytes:
    """A GIF89a with a 4-colour table (black, grey, white, dark grey); frames are
    (left, top, width, height, colour index), each filled with its colour."""
    colours = bytes([0, 0, 0, *GREY, 255, 255, 255, 64, 64, 64])
    out = b"GIF89a" + struct.pack("<HHBBB", screen[0], screen[1], 0x81, 0, 0) + colours
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for left, top, width, height, index in frames:
        out += b"\x21\xf9\x04" + struct.pack("<BHB", 0, delay_cs, 0) + b"\0"
        out += b"\x2c" + struct.pack("<HHHHB", left, top, width, height, 0)
        out += _gif_solid_codes(width * height, index)
    return out + b"\x3b"


def damaged_items() -> dict[str, bytes]:
    """Every kind of damage, by file name (the extension is the item's)."""
    good_png = png_bytes(64, 48, (*GREY, 255))
    good_bmp = bmp_bytes(64, 48, lambda x, y: GREY)
    flipped = bytearray(good_png)
    for at in range(len(flipped) // 2, len(flipped) // 2 + 8):
        flipped[at] ^= 0xA5
    many = [(8 * (k % 8), 6 * (k // 8 % 8), 8, 6, 1 + k % 3) for k in range(3000)]
    return {
        "cut-short.png": good_png[:len(good_png) // 2],
        "cut-short.bmp": good_bmp[:len(good_bmp) * 2 // 3],
        "bit-flipped.png": bytes(flipped),
        "header-flipped.bmp": good_bmp[:14] + bytes([0xFF] * 4) + good_bmp[18:],
        "text-named.jpg": b"this is not a picture\r\n" * 20,
        "png-named.tif": good_png,
        # The builder refuses empty files; one byte is as close as a package gets.
        "one-byte.png": b"\0",
        "huge-declared.png": png_declaring(16384, 8192, 9_000_000),
        "huge-declared.tif": tiff_lzw_declaring(20000, 6000, 30_000),
        "huge-declared.bmp": bmp_rle8_declaring(16000, 8000),
        "huge-screen.gif": gif_frames((11585, 11585), [(0, 0, 64, 48, 1), (8, 8, 64, 48, 3)]),
        "thousands-of-frames.gif": gif_frames((64, 48), many, delay_cs=1),
        "cut-short.gif": gif_frames((64, 48), [(0, 0, 64, 48, 1)])[:60],
        "not-a-video.avi": b"RIFF" + struct.pack("<I", 4000) + b"AVI LIST" + bytes(range(256)) * 15,
    }
