#!/usr/bin/env python3
"""Builds the decoder fixtures into OUTDIR from one seeded picture.

Each fixture NAME.EXT comes with NAME.rgba (8-bit RGBA rows as ImageMagick decodes the file, the
reference the tests compare against) and NAME.size ("width height"). ImageMagick and the libtiff
tools write every variant they can; the few layouts they cannot write (low-depth palette PNGs, RLE4,
top-down and plain 16/32-bit BMPs, EXIF orientation) are put together here byte by byte and then
decoded by ImageMagick all the same, so the reference never comes from this script.

Runs once per OUTDIR: a stamp holding this script's digest makes later calls return at once, and a
lock lets parallel test processes wait for the first one.
"""
import fcntl
import hashlib
import os
import struct
import subprocess
import sys
import zlib

CONVERT = "/usr/bin/convert"  # the real ImageMagick; a stand-in elsewhere on PATH must not answer
W, H = 67, 45  # odd sizes: partial JPEG blocks, TIFF tiles and BMP row padding all show up


def run(*args, **kw):
    subprocess.run([str(a) for a in args], check=True, stdout=subprocess.DEVNULL, **kw)


def convert(*args):
    run(CONVERT, *args)


def read_rgba(src, *ops, pre=()):
    """ImageMagick's decode of src as (width, height, RGBA bytes of every frame); pre holds the
    settings that must come before the file is read (such as the JPEG scaling hint)."""
    size = subprocess.run([CONVERT, *pre, src, *ops, "-format", "%w %h\n", "info:"], check=True,
                          capture_output=True, text=True).stdout.split("\n")[0].split()
    # ImageMagick's own 8-bit output truncates 16-bit samples; taking them at 16 bits and rounding
    # here keeps the reference exact (8-bit samples come back unchanged).
    wide = subprocess.run([CONVERT, *pre, src, *ops, "-depth", "16", "-endian", "MSB", "rgba:-"], check=True,
                          capture_output=True).stdout
    data = bytes((v * 255 + 32767) // 65535 for v in struct.unpack(f">{len(wide) // 2}H", wide))
    return int(size[0]), int(size[1]), data


def reference(name, src, *ops, pre=(), frames=1):
    """Writes NAME.rgba and NAME.size from ImageMagick's decode of src (with ops applied)."""
    w, h, data = read_rgba(src, *ops, pre=pre)
    if len(data) != w * h * 4 * frames:
        sys.exit(f"{src}: ImageMagick gave {len(data)} bytes, wanted {frames} frame(s) of {w}x{h}")
    with open(name + ".rgba", "wb") as f:
        f.write(data)
    with open(name + ".size", "w") as f:
        f.write(f"{w} {h}\n")


# ---- byte-level writers for the layouts ImageMagick does not produce ----

def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(path, w, h, depth, ctype, rows, plte=None, trns=None):
    """rows: list of lists of samples (already in the PNG's own sample order)."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        if depth < 8:
            per = 8 // depth
            for i in range(0, len(row), per):
                byte = 0
                for j, s in enumerate(row[i:i + per]):
                    byte |= s << (8 - depth * (j + 1))
                raw.append(byte)
        else:
            raw += bytes(row)
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, 0))
    if plte:
        out += png_chunk(b"PLTE", b"".join(bytes(c) for c in plte))
    if trns:
        out += png_chunk(b"tRNS", bytes(trns))
    out += png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


def bmp_file(info_header, palette, bits):
    off = 14 + len(info_header) + len(palette)
    return b"BM" + struct.pack("<IHHI", off + len(bits), 0, 0, off) + info_header + palette + bits


def info_header(w, h, bpp, compression, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, compression, image_size, 2835, 2835, colours, 0)


def palette_bytes(colours):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in colours)


def rle_encode(rows, four_bit):
    """Bottom-up RLE4/RLE8 with encoded runs, absolute runs (padded to words) and end-of-line codes."""
    out = bytearray()
    for row in rows:
        x = 0
        while x < len(row):
            n = 1
            while x + n < len(row) and n < 255 and row[x + n] == row[x]:
                n += 1
            if n >= 3 or len(row) - x < 3:
                out += bytes((n, (row[x] << 4 | row[x]) if four_bit else row[x]))
                x += n
                continue
            n = 3  # absolute mode: at least 3 pixels, up to the next run of 3
            while x + n < len(row) and n < 255 and not (x + n + 2 < len(row) and row[x + n] == row[x + n + 1] == row[x + n + 2]):
                n += 1
            lit = row[x:x + n]
            if four_bit:
                packed = bytes((lit[i] << 4 | (lit[i + 1] if i + 1 < n else 0)) for i in range(0, n, 2))
            else:
                packed = bytes(lit)
            out += bytes((0, n)) + packed + (b"\0" if len(packed) % 2 else b"")
            x += n
        out += b"\0\0"
    out[-2:] = b"\0\1"
    return bytes(out)


def exif_app1(orientation, big_endian):
    e = ">" if big_endian else "<"
    tiff = (b"MM\0*" if big_endian else b"II*\0") + struct.pack(e + "I", 8)
    tiff += struct.pack(e + "H", 1) + struct.pack(e + "HHI", 0x0112, 3, 1) + struct.pack(e + "HH", orientation, 0)
    tiff += struct.pack(e + "I", 0)
    body = b"Exif\0\0" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body


def tiff_strip(path):
    """The first strip of a one-strip TIFF, as raw bytes (the fax tools want bare fax data)."""
    d = open(path, "rb").read()
    e = "<" if d[:2] == b"II" else ">"
    ifd = struct.unpack(e + "I", d[4:8])[0]
    tags = {}
    for i in range(struct.unpack(e + "H", d[ifd:ifd + 2])[0]):
        tag, typ, _count, value = struct.unpack(e + "HHII", d[ifd + 2 + 12 * i: ifd + 14 + 12 * i])
        tags[tag] = value if typ == 4 else value & 0xFFFF if e == "<" else value >> 16
    return d[tags[273]: tags[273] + tags[279]]


# ---- the fixtures ----

def make_jpeg():
    for name, ops in [
        ("jpeg_420", ["-quality", "85", "-sampling-factor", "2x2"]),
        ("jpeg_422", ["-quality", "92", "-sampling-factor", "2x1"]),
        ("jpeg_444", ["-quality", "95", "-sampling-factor", "1x1"]),
        ("jpeg_progressive", ["-interlace", "JPEG"]),
        ("jpeg_grey", ["-colorspace", "Gray"]),
        ("jpeg_ycck", ["-colorspace", "CMYK"]),  # ImageMagick writes CMYK as Adobe YCCK
    ]:
        convert("seed.png", *ops, name + ".jpg")
        reference(name, name + ".jpg")
    convert("seed.png", "-quality", "90", "big.jpg")
    base = open("big.jpg", "rb").read()
    for o in range(1, 9):
        name = f"jpeg_exif_{o}"
        with open(name + ".jpg", "wb") as f:
            f.write(base[:2] + exif_app1(o, big_endian=o % 2 == 0) + base[2:])
        reference(name, name + ".jpg", "-auto-orient")
    # A bigger photo for the scaled decode: 1/2, 1/4 and 1/8 must stay whole numbers of blocks apart.
    convert("-seed", "11", "-size", "203x131", "plasma:fractal", "-depth", "8", "-quality", "90", "jpeg_large.jpg")
    reference("jpeg_large", "jpeg_large.jpg")
    # ImageMagick scales by the whole part of (size / hint); these hints give 1/2, 1/4 and 1/8.
    for hint, size in [("101x65", "102x66"), ("50x32", "51x33"), ("25x16", "26x17")]:
        reference(f"jpeg_large_{size}", "jpeg_large.jpg", pre=("-define", f"jpeg:size={hint}"))
    # Also from the large photo: an EXIF-turned copy for the scaled-and-turned decode.
    big = open("jpeg_large.jpg", "rb").read()
    with open("jpeg_large_exif6.jpg", "wb") as f:
        f.write(big[:2] + exif_app1(6, big_endian=True) + big[2:])
    reference("jpeg_large_exif6_33x51", "jpeg_large_exif6.jpg", "-auto-orient", pre=("-define", "jpeg:size=50x32"))


def make_png():
    variants = [
        ("png_g1", "seed.png", ["-colorspace", "Gray", "-threshold", "50%"], 0, 1),
        ("png_g2", "seed.png", ["-colorspace", "Gray", "-posterize", "4"], 0, 2),
        ("png_g4", "seed.png", ["-colorspace", "Gray", "-posterize", "16"], 0, 4),
        ("png_g8", "seed.png", ["-colorspace", "Gray"], 0, 8),
        ("png_g16", "seed16.png", ["-colorspace", "Gray"], 0, 16),
        ("png_ga8", "seeda.png", ["-colorspace", "Gray"], 4, 8),
        ("png_ga16", "seeda16.png", ["-colorspace", "Gray"], 4, 16),
        ("png_rgb8", "seed.png", [], 2, 8),
        ("png_rgb16", "seed16.png", [], 2, 16),
        ("png_rgba8", "seeda.png", [], 6, 8),
        ("png_rgba16", "seeda16.png", [], 6, 16),
        ("png_rgba16_interlaced", "seeda16.png", ["-interlace", "PNG"], 6, 16),
        ("png_g2_interlaced", "seed.png", ["-colorspace", "Gray", "-posterize", "4", "-interlace", "PNG"], 0, 2),
        ("png_g8_trns", "seed.png", ["-colorspace", "Gray", "-fuzz", "8%", "-transparent", "gray50"], 0, 8),
        ("png_rgb16_trns", "seed16.png", ["-fuzz", "12%", "-transparent", "#8080a0"], 2, 16),
    ]
    for name, src, ops, ctype, depth in variants:
        convert(src, *ops, "-define", f"png:color-type={ctype}", "-define", f"png:bit-depth={depth}", name + ".png")
    convert("seed.png", "-colors", "200", "PNG8:png_p8.png")
    convert("seeda.png", "-colors", "60", "PNG8:png_p8_trns.png")
    convert("seed.png", "-colors", "60", "-interlace", "PNG", "PNG8:png_p8_interlaced.png")
    # Palette files below 8 bits: a palette with partial transparency, indices from the seed's grey.
    w, h, grey = read_rgba("seed.png", "-colorspace", "Gray")
    for depth in (1, 2, 4):
        n = 1 << depth
        plte = [((i * 255 // (n - 1)), 255 - (i * 255 // (n - 1)), (i * 97) % 256) for i in range(n)]
        trns = [255 - i * 200 // (n - 1) for i in range(n)][: max(1, n - 1)]  # last entry opaque by omission
        rows = [[grey[(y * w + x) * 4] * n // 256 for x in range(w)] for y in range(h)]
        write_png(f"png_p{depth}.png", w, h, depth, 3, rows, plte, trns)
        variants.append((f"png_p{depth}", None, None, 3, depth))
    for name in [v[0] for v in variants] + ["png_p8", "png_p8_trns", "png_p8_interlaced"]:
        reference(name, name + ".png")
    check_png_header("png_g1.png", 1, 0)
    check_png_header("png_p2.png", 2, 3)
    check_png_header("png_g2_interlaced.png", 2, 0, interlaced=True)
    check_png_header("png_rgba16_interlaced.png", 16, 6, interlaced=True)
    check_png_header("png_ga16.png", 16, 4)
    check_png_header("png_p8_trns.png", 8, 3)


def check_png_header(path, depth, ctype, interlaced=False):
    d = open(path, "rb").read()
    got = (d[24], d[25], d[28])
    if got != (depth, ctype, int(interlaced)):
        sys.exit(f"{path}: ImageMagick wrote depth/type/interlace {got}, wanted {(depth, ctype, int(interlaced))}")


def make_tiff():
    names = []

    def tif(name, *ops, src="seed.png"):
        convert(src, *ops, name + ".tif")
        names.append(name)

    for comp, label in [("None", "none"), ("LZW", "lzw"), ("Zip", "deflate"), ("RLE", "packbits"), ("JPEG", "jpeg")]:
        tif(f"tiff_strips_{label}", "-compress", comp, "-define", "tiff:rows-per-strip=7")
        tif(f"tiff_tiles_{label}", "-compress", comp, "-define", "tiff:tile-geometry=16x16")
    tif("tiff_lzw_predictor", "-compress", "LZW", "-define", "tiff:predictor=2")
    tif("tiff_big_endian", "-compress", "LZW", "-endian", "MSB")
    tif("tiff_planar", "-compress", "Zip", "-interlace", "Plane")
    tif("tiff_grey8", "-colorspace", "Gray", "-compress", "LZW")
    tif("tiff_grey16", "-colorspace", "Gray", "-compress", "Zip", src="seed16.png")
    tif("tiff_rgb16", "-compress", "LZW", src="seed16.png")
    tif("tiff_palette", "-colors", "100", "-type", "Palette", "-compress", "RLE")
    tif("tiff_rgba", "-compress", "LZW", src="seeda.png")
    tif("tiff_bilevel", "-monochrome", "-depth", "1", "-compress", "None")
    run("tiffcp", "-c", "jpeg", "-r", "16", "tiff_strips_none.tif", "tiff_tiffcp_ycbcr_jpeg.tif")
    names.append("tiff_tiffcp_ycbcr_jpeg")
    for opt, name in [("g3", "tiff_g3_1d"), ("g3:2d", "tiff_g3_2d"), ("g4", "tiff_g4")]:
        run("tiffcp", "-c", opt, "tiff_bilevel.tif", name + ".tif")
        names.append(name)
    # Bare fax data through fax2tiff: least-significant-bit fill order and min-is-white, as fax
    # software writes them.
    run("tiffcp", "-c", "g3", "-r", "100000", "tiff_bilevel.tif", "onestrip.tif")
    with open("fax.g3", "wb") as f:
        f.write(tiff_strip("onestrip.tif"))
    run("fax2tiff", "-M", "-X", W, "-o", "tiff_fax2tiff_g3.tif", "fax.g3")
    run("fax2tiff", "-M", "-X", W, "-8", "-o", "tiff_fax2tiff_g4.tif", "fax.g3")
    names += ["tiff_fax2tiff_g3", "tiff_fax2tiff_g4"]
    for name in names:
        reference(name, name + ".tif")
    # Two pages: only the first is the picture.
    convert("seed.png", "-flop", "-compress", "LZW", "flopped.tif")
    run("tiffcp", "tiff_strips_lzw.tif", "flopped.tif", "tiff_two_pages.tif")
    reference("tiff_two_pages", "tiff_two_pages.tif[0]")
    for o, label in enumerate(["TopLeft", "TopRight", "BottomRight", "BottomLeft",
                               "LeftTop", "RightTop", "RightBottom", "LeftBottom"], start=1):
        convert("seed.png", "-orient", label, "-compress", "LZW", f"tiff_orient_{o}.tif")
        reference(f"tiff_orient_{o}", f"tiff_orient_{o}.tif", "-auto-orient")


def make_gif():
    convert("seed.png", "-colors", "200", "GIF87:gif_87a.gif")
    convert("seed.png", "-colors", "64", "-interlace", "GIF", "gif_interlaced.gif")
    convert("seeda.png", "-channel", "A", "-threshold", "50%", "+channel", "-colors", "100", "gif_transparent.gif")
    for name in ["gif_87a", "gif_interlaced", "gif_transparent"]:
        reference(name, name + ".gif")
    # The animation: every disposal method, transparency in each frame, frames smaller than the
    # screen and at offsets. Frame 1 is disposed to the previous state, frame 2 to the background.
    convert("seed.png", "-resize", "40x30!", "-colors", "32", "-fill", "#00ff00", "-draw", "rectangle 30,0 39,6",
            "-transparent", "#00ff00", "anim_f0.png")
    convert("-size", "20x14", "xc:none", "-fill", "red", "-draw", "circle 10,7 10,1", "anim_f1.png")
    convert("-size", "16x12", "xc:blue", "-fill", "yellow", "-draw", "rectangle 3,3 12,8", "-transparent", "yellow",
            "anim_f2.png")
    convert("-size", "10x10", "xc:white", "-fill", "black", "-draw", "line 0,0 9,9", "anim_f3.png")
    convert("-dispose", "None", "-delay", "10", "anim_f0.png",
            "-dispose", "Previous", "-delay", "25", "-page", "+6+5", "anim_f1.png",
            "-dispose", "Background", "-delay", "0", "-page", "+20+14", "anim_f2.png",
            "-dispose", "Undefined", "-delay", "7", "-page", "+24+16", "anim_f3.png",
            "-loop", "3", "gif_anim.gif")
    reference("gif_anim", "gif_anim.gif", "-coalesce", frames=4)
    # One play: ImageMagick then writes no looping extension at all.
    convert("anim_f0.png", "-delay", "50", "anim_f3.png", "-loop", "1", "gif_once.gif")
    if b"NETSCAPE2.0" in open("gif_once.gif", "rb").read():
        sys.exit("gif_once.gif: ImageMagick wrote a looping extension")


def make_bmp():
    names = []

    def im(name, *ops, src="seed.png", ext="bmp"):
        convert(src, *ops, f"{name}.{ext}")
        names.append((name, ext))

    im("bmp_1", "-type", "Palette", "-colors", "2", "-depth", "1")
    im("bmp_4", "-type", "Palette", "-colors", "16", "-depth", "4")
    im("bmp_8", "-type", "Palette", "-colors", "200", "-compress", "None")
    im("bmp_rle8", "-type", "Palette", "-colors", "200", "-compress", "RLE")
    im("bmp_16_565", "-define", "bmp:subtype=RGB565")
    im("bmp_16_555_bitfields", "-define", "bmp:subtype=RGB555")
    im("bmp_32_alpha", src="seeda.png")
    for name, ext in names:
        reference(name, f"{name}.{ext}")
    convert("seed.png", "-type", "TrueColor", "BMP3:bmp_24_v3.bmp")
    convert("seed.png", "-type", "TrueColor", "BMP2:bmp_24_core.bmp")  # 12-byte OS/2 header
    convert("seed.png", "-type", "Palette", "-colors", "100", "BMP2:bmp_8_core.bmp")
    convert("seed.png", "-type", "Palette", "-colors", "200", "-compress", "RLE", "BMP3:bmp_rle8.rle")
    convert("seed.png", "-type", "TrueColor", "BMP3:bmp_24.dib")
    for name in ["bmp_24_v3", "bmp_24_core", "bmp_8_core"]:
        reference(name, name + ".bmp")
    reference("bmp_rle8_ext", "bmp:bmp_rle8.rle")
    reference("bmp_24_dib", "bmp:bmp_24.dib")

    # Layouts put together here; ImageMagick still decodes them for the reference.
    w, h, rgba = read_rgba("seed.png")
    px = [tuple(rgba[i:i + 3]) for i in range(0, len(rgba), 4)]
    rows_bottom_up = [px[y * w:(y + 1) * w] for y in reversed(range(h))]

    def pad(row):
        return row + b"\0" * (-len(row) % 4)

    def save(name, data, ext="bmp"):
        with open(f"{name}.{ext}", "wb") as f:
            f.write(data)
        reference(name if ext == "bmp" else name + "_ext", f"bmp:{name}.{ext}")

    bits24 = b"".join(pad(b"".join(bytes((b, g, r)) for r, g, b in row)) for row in rows_bottom_up)
    top_down = b"".join(pad(b"".join(bytes((b, g, r)) for r, g, b in row)) for row in reversed(rows_bottom_up))
    save("bmp_24_topdown", bmp_file(info_header(w, -h, 24, 0, len(top_down), 0), b"", top_down))
    bits32 = b"".join(b"".join(bytes((b, g, r, 0)) for r, g, b in row) for row in rows_bottom_up)
    save("bmp_32_rgb", bmp_file(info_header(w, h, 32, 0, len(bits32), 0), b"", bits32))
    bits16 = b"".join(pad(b"".join(struct.pack("<H", (r >> 3) << 10 | (g >> 3) << 5 | b >> 3) for r, g, b in row))
                      for row in rows_bottom_up)
    save("bmp_16_555", bmp_file(info_header(w, h, 16, 0, len(bits16), 0), b"", bits16))
    # 16-bit with alpha. ImageMagick reads an alpha field (and 4-bit colour) by a plain shift, 1 to
    # 128 and 15 to 240, so these references come from its decode of equal pixels in other files:
    # ARGB4444 from its own 4-bit quantisation in a PNG, ARGB1555 colour from the same bits without
    # the alpha mask and its alpha from the thresholded alpha.
    convert("seeda.png", "-depth", "4", "q4.png")
    qw, qh, q4 = read_rgba("q4.png")
    quads = [q4[i:i + 4] for i in range(0, len(q4), 4)]
    rows4 = [quads[y * qw:(y + 1) * qw] for y in reversed(range(qh))]
    bits4444 = b"".join(pad(b"".join(struct.pack("<H", (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4)
                                     for r, g, b, a in row)) for row in rows4)
    v5 = struct.pack("<IiiHHIIiiII", 124, qw, qh, 1, 16, 3, len(bits4444), 2835, 2835, 0, 0)
    v5 += struct.pack("<IIII", 0x0F00, 0x00F0, 0x000F, 0xF000) + b"\0" * (124 - 56)
    with open("bmp_16_4444.bmp", "wb") as f:
        f.write(bmp_file(v5, b"", bits4444))
    reference("bmp_16_4444", "q4.png")

    convert("seeda.png", "-channel", "A", "-threshold", "50%", "+channel", "a1.png")
    _, _, a1 = read_rgba("a1.png")
    opaque = [a1[i + 3] >= 128 for i in range(0, len(a1), 4)]
    words = [[(opaque[y * w + x] << 15) | (px[y * w + x][0] >> 3) << 10 | (px[y * w + x][1] >> 3) << 5 |
              px[y * w + x][2] >> 3 for x in range(w)] for y in reversed(range(h))]
    bits1555 = b"".join(pad(b"".join(struct.pack("<H", v) for v in row)) for row in words)
    v5 = struct.pack("<IiiHHIIiiII", 124, w, h, 1, 16, 3, len(bits1555), 2835, 2835, 0, 0)
    v5 += struct.pack("<IIII", 0x7C00, 0x03E0, 0x001F, 0x8000) + b"\0" * (124 - 56)
    with open("bmp_16_1555.bmp", "wb") as f:
        f.write(bmp_file(v5, b"", bits1555))
    with open("colour1555.bmp", "wb") as f:
        f.write(bmp_file(info_header(w, h, 16, 0, len(bits1555), 0), b"", bits1555))
    _, _, colour = read_rgba("colour1555.bmp")
    with open("bmp_16_1555.rgba", "wb") as f:
        f.write(bytes(v if i % 4 != 3 else a1[i] for i, v in enumerate(colour)))
    with open("bmp_16_1555.size", "w") as f:
        f.write(f"{w} {h}\n")

    # Palette pictures: 16 and 256 grey-ish colours chosen from the seed's brightness.
    grey = [(r * 3 + g * 6 + b) // 10 for r, g, b in px]

    def indices(levels):
        return [[grey[y * w + x] * levels // 256 for x in range(w)] for y in reversed(range(h))]

    pal16 = [(i * 17, 255 - i * 17, (i * 53) % 256) for i in range(16)]
    rle4 = rle_encode(indices(16), four_bit=True)
    save("bmp_rle4", bmp_file(info_header(w, h, 4, 2, len(rle4), 16), palette_bytes(pal16), rle4))
    pal256 = [(i, (i * 7) % 256, 255 - i) for i in range(256)]
    rle8 = rle_encode(indices(256), four_bit=False)
    save("bmp_rle8_hand", bmp_file(info_header(w, h, 8, 1, len(rle8), 256), palette_bytes(pal256), rle8))
    # Delta escapes and an early end of bitmap leave pixels out: they take colour 0.
    skip = bytes([3, 1, 0, 2, 4, 1, 2, 3, 0, 0, 9, 2, 0, 0, 5, 1, 0, 3, 1, 2, 3, 0, 1, 2, 0, 1])
    pal4 = [(250, 240, 10), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
    save("bmp_rle8_delta", bmp_file(info_header(9, 4, 8, 1, len(skip), 4), palette_bytes(pal4), skip))
    # A packed DIB (no file header) as .dib: ImageMagick wants the file header, so it reads the same
    # bits as a .bmp for the reference.
    packed = info_header(w, h, 24, 0, len(bits24), 0) + bits24
    with open("bmp_packed.dib", "wb") as f:
        f.write(packed)
    with open("bmp_packed_ref.bmp", "wb") as f:
        f.write(bmp_file(info_header(w, h, 24, 0, len(bits24), 0), b"", bits24))
    reference("bmp_packed", "bmp_packed_ref.bmp")


def main():
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    digest = hashlib.sha256(open(__file__, "rb").read()).hexdigest()
    stamp = os.path.join(out, "stamp")
    with open(os.path.join(out, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(stamp) and open(stamp).read() == digest:
            return
        if os.path.exists(stamp):
            os.remove(stamp)
        os.chdir(out)
        convert("-seed", "7", "-size", f"{W}x{H}", "plasma:fractal", "-depth", "8", "seed.png")
        convert("-seed", "7", "-size", f"{W}x{H}", "plasma:fractal", "-depth", "16", "seed16.png")
        alpha = ["-size", f"{W}x{H}", "gradient:white-black", "-alpha", "off", "-compose", "CopyOpacity", "-composite"]
        convert("seed.png", *alpha, "-depth", "8", "seeda.png")
        convert("seed16.png", *alpha, "-depth", "16", "seeda16.png")
        make_jpeg()
        make_png()
        make_tiff()
        make_gif()
        make_bmp()
        with open(stamp, "w") as f:
            f.write(digest)


if __name__ == "__main__":
    main()
