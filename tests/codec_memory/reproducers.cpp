/*
 * Builds small TIFF, PNG, BMP and GIF files in memory whose headers declare large pictures while
 * the files carry little data. Little- and big-endian helpers append integers to a Bytes vector,
 * and TiffEntry and PngChunk build IFD entries and checksummed chunks on top of them. The GIF
 * builder goes through giflib's encoder, whose output callback WriteToBytes collects the file into
 * a vector. Every builder returns the finished file by value, and the PNG and GIF builders throw
 * std::runtime_error when zlib or giflib reports a failure.
 */
#include "reproducers.h"

#include <cstring>
#include <stdexcept>

#include <gif_lib.h>
#include <zlib.h>

namespace codec_test {
namespace {

// Low byte first: Le16(b, 0x0102) appends 02 and then 01, and Le32 writes its low half before its
// high half the same way.
void Le16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Le32(Bytes& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}
// Big-endian, which PNG lengths, IHDR sizes and CRCs need.
void Be32(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
}

// The CRC covers the four type bytes and the data but not the length, which is why start is taken
// after the length has been written.
void PngChunk(Bytes& png, const char* type, const Bytes& data) {
    Be32(png, uint32_t(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Be32(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// One IFD entry holding a single value.
void TiffEntry(Bytes& b, uint16_t tag, uint16_t type, uint32_t value) {
    Le16(b, tag);
    Le16(b, type);
    Le32(b, 1);
    // A short value fills two bytes followed by two zero bytes, so every entry is 2 + 2 + 4 + 4 =
    // 12 bytes; the offsets in TiffLzwSingleStrip depend on that.
    if (type == 3) {
        Le16(b, value);
        Le16(b, 0);
    } else {
        Le32(b, value);
    }
}

// Appends to the vector that EGifOpen was given as user data, and returns length so that giflib
// sees every byte as written.
int WriteToBytes(GifFileType* gif, const GifByteType* data, int length) {
    Bytes& out = *static_cast<Bytes*>(gif->UserData);
    out.insert(out.end(), data, data + length);
    return length;
}

}  // namespace

Bytes TiffLzwSingleStrip(uint32_t width, uint32_t height, uint32_t dataBytes) {
    constexpr uint16_t kShort = 3, kLong = 4;
    constexpr uint32_t kEntries = 10;
    // The IFD starts at 8, and its count word, 10 twelve-byte entries and next-IFD word place the
    // three sample sizes at 8 + 2 + 120 + 4 = 134 and the strip at 134 + 6 = 140.
    const uint32_t ifd = 8, bitsAt = ifd + 2 + kEntries * 12 + 4, stripAt = bitsAt + 6;
    Bytes b = {'I', 'I', 42, 0};
    Le32(b, ifd);
    Le16(b, kEntries);
    TiffEntry(b, 256, kLong, width);
    TiffEntry(b, 257, kLong, height);
    Le16(b, 258);  // BitsPerSample: three values, stored after the IFD
    Le16(b, kShort);
    Le32(b, 3);
    Le32(b, bitsAt);
    TiffEntry(b, 259, kShort, 5);  // LZW
    TiffEntry(b, 262, kShort, 2);  // RGB
    TiffEntry(b, 273, kLong, stripAt);
    TiffEntry(b, 277, kShort, 3);
    TiffEntry(b, 278, kLong, height);  // one strip
    TiffEntry(b, 279, kLong, dataBytes);
    TiffEntry(b, 284, kShort, 1);
    Le32(b, 0);  // no further IFD
    for (int i = 0; i < 3; ++i) Le16(b, 8);
    // A clear code, then 9-bit codes of byte 0 (bits MSB first) for as long as the data goes.
    b.push_back(0x80);
    // Zero-fills after the first strip byte, so the file holds exactly dataBytes of strip data
    // however large the declared picture is.
    b.resize(size_t(stripAt) + dataBytes, 0);
    return b;
}

Bytes PngRgb(uint32_t width, uint32_t height, uint32_t inflatedBytes) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Be32(header, width);
    Be32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    PngChunk(png, "IHDR", header);
    // This can be fewer bytes than the height rows of width * 3 + 1 need: a 16384 x 8192 picture
    // would need 402,661,376, while the test passes 9,000,000.
    const Bytes rows(inflatedBytes, 0);  // filter 0, black pixels
    uLongf size = compressBound(uLong(rows.size()));
    Bytes data(size);
    // Level 9 makes the all-zero rows as small as zlib can.
    if (compress2(data.data(), &size, rows.data(), uLong(rows.size()), 9) != Z_OK) throw std::runtime_error("zlib");
    data.resize(size);
    PngChunk(png, "IDAT", data);
    PngChunk(png, "IEND", {});
    return png;
}

Bytes BmpRle8(int32_t width, int32_t height) {
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 256 four-byte
    // palette entries, at 1078.
    constexpr uint32_t kBitsAt = 14 + 40 + 256 * 4;
    const Bytes runs = {255, 1, 0, 1};  // 255 pixels of colour 1, end of bitmap
    Bytes b = {'B', 'M'};
    Le32(b, kBitsAt + uint32_t(runs.size()));
    Le32(b, 0);
    Le32(b, kBitsAt);
    Le32(b, 40);
    Le32(b, uint32_t(width));
    Le32(b, uint32_t(height));
    Le16(b, 1);
    Le16(b, 8);
    Le32(b, 1);  // RLE8
    Le32(b, uint32_t(runs.size()));
    for (int i = 0; i < 4; ++i) Le32(b, 0);
    // A grey ramp in which entry i holds i in each of its three low bytes.
    for (uint32_t i = 0; i < 256; ++i) Le32(b, i * 0x010101u);
    b.insert(b.end(), runs.begin(), runs.end());
    return b;
}

Bytes GifFrames(int screenWidth, int screenHeight, int frameWidth, int frameHeight, int frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToBytes, &error);
    if (!gif) throw std::runtime_error("giflib");
    EGifSetGifVersion(gif, true);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    bool ok = EGifPutScreenDesc(gif, screenWidth, screenHeight, 2, 0, map) == GIF_OK;
    std::vector<GifByteType> line(static_cast<size_t>(frameWidth));
    // Frame f sits at (8f, 4f) and is filled with palette index 1 + f % 3; once ok turns false
    // nothing more is written, but the file is still closed before the throw.
    for (int f = 0; f < frames && ok; ++f) {
        const GifByteType control[4] = {0, 10, 0, 0};  // disposal 0, 100 ms, no transparency
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
             EGifPutImageDesc(gif, 8 * f, 4 * f, frameWidth, frameHeight, false, nullptr) == GIF_OK;
        std::fill(line.begin(), line.end(), GifByteType(1 + f % 3));
        for (int y = 0; y < frameHeight && ok; ++y) ok = EGifPutLine(gif, line.data(), frameWidth) == GIF_OK;
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok) throw std::runtime_error("giflib");
    return out;
}

}  // namespace codec_test
