/*
 * Turns a 32-bit bitmap into the bytes of a 24-bit BMP file. EncodeBmp first works out the file
 * size and refuses any size beyond int32. It then writes the 14-byte file header and the 40-byte
 * info header, using the little-endian Put16 and Put32 helpers. Last come the pixel rows, from
 * bottom to top, each pixel's alpha removed by scaling it over black in OverBlack.
 */
#include "gfx/codec/bmp_encoder.h"

#include <limits>
#include <stdexcept>

namespace gfx::codec {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// Writes the low 16 bits of v, low byte first, the order BMP stores all its numbers in.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Straight alpha drawn over black: the channel scaled by alpha, rounded.
uint8_t OverBlack(uint8_t channel, uint8_t alpha) { return uint8_t((channel * alpha + 127) / 255); }

}  // namespace

std::vector<uint8_t> EncodeBmp(const gfx::Bitmap32& bitmap) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0) throw std::runtime_error("BMP: the picture is empty");
    // Each row takes 3 bytes per pixel, rounded up to a multiple of 4: width 5 gives 15 bytes, and
    // (15 + 3) / 4 * 4 = 18.
    const uint64_t stride = (uint64_t(bitmap.width()) * 3 + 3) / 4 * 4;
    const uint64_t imageSize = stride * uint64_t(bitmap.height());
    const uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
    // The size fields are 32-bit and readers take them as signed, so the whole file must stay
    // within int32.
    if (fileSize > uint64_t(std::numeric_limits<int32_t>::max()))
        throw std::runtime_error("BMP: the picture is too large for a BMP file");

    std::vector<uint8_t> out;
    out.reserve(size_t(fileSize));
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(fileSize));
    Put32(out, 0);  // reserved
    Put32(out, kFileHeaderSize + kInfoHeaderSize);
    Put32(out, kInfoHeaderSize);
    Put32(out, uint32_t(bitmap.width()));
    Put32(out, uint32_t(bitmap.height()));  // positive: bottom-up, what every reader takes
    Put16(out, 1);                          // planes
    Put16(out, 24);                         // bits per pixel
    Put32(out, 0);                          // BI_RGB
    Put32(out, uint32_t(imageSize));
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    // Colours used and colours important: 0 for both, as a 24-bit file has no palette.
    Put32(out, 0);
    Put32(out, 0);

    // For width 5 this is 18 - 15 = 3 zero bytes after each row.
    const size_t padding = size_t(stride) - size_t(bitmap.width()) * 3;
    // The first row written is the bitmap's last one, which matches the positive height in the
    // header.
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        const gfx::Pixel* row = bitmap.data() + size_t(y) * size_t(bitmap.width());
        for (int x = 0; x < bitmap.width(); ++x) {
            const gfx::Pixel p = row[x];
            const uint8_t a = gfx::AlphaOf(p);
            // Blue, green, red is the byte order of a 24-bit BMP pixel. For example, red 200 at
            // alpha 128 becomes (25600 + 127) / 255 = 100.
            out.push_back(OverBlack(gfx::BlueOf(p), a));
            out.push_back(OverBlack(gfx::GreenOf(p), a));
            out.push_back(OverBlack(gfx::RedOf(p), a));
        }
        out.insert(out.end(), padding, 0);
    }
    return out;
}

}  // namespace gfx::codec
