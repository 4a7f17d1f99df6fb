/*
 * Encodes a 32-bit bitmap as PNG bytes in memory. The pixels are first repacked into tightly
 * packed 8-bit RGB or RGBA rows. Those rows go to libpng's simplified write API, which is called
 * once to learn the encoded size and again to fill a buffer of that size. Any libpng failure
 * throws with libpng's own message.
 */
#include "gfx/codec/png_encoder.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace gfx::codec {

std::vector<uint8_t> EncodePng(const gfx::Bitmap32& bitmap, PngChannels channels) {
    if (bitmap.empty()) throw std::runtime_error("nothing to write: the picture is empty");
    const bool alpha = channels == PngChannels::kRgba;
    const size_t perPixel = alpha ? 4 : 3;
    // Rows carry no padding, so the row stride passed as 0 lets libpng use width times channels; a
    // 10x2 RGB picture packs into 60 bytes.
    std::vector<uint8_t> packed(size_t(bitmap.width()) * size_t(bitmap.height()) * perPixel);
    uint8_t* out = packed.data();
    for (int y = 0; y < bitmap.height(); ++y) {
        const gfx::Pixel* in = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, out += perPixel) {
            out[0] = gfx::RedOf(in[x]), out[1] = gfx::GreenOf(in[x]), out[2] = gfx::BlueOf(in[x]);
            if (alpha) out[3] = gfx::AlphaOf(in[x]);
        }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap.width());
    image.height = png_uint_32(bitmap.height());
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    std::vector<uint8_t> bytes;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, packed.data(), 0, nullptr)) {
        bytes.resize(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, packed.data(), 0, nullptr)) {
            bytes.resize(size);
            return bytes;
        }
    }
    // libpng leaves its reason in image.message when a call fails; the image is freed before the
    // throw.
    const std::string reason = image.message[0] ? image.message : "unknown error";
    png_image_free(&image);
    throw std::runtime_error("libpng could not encode the picture: " + reason);
}

}  // namespace gfx::codec
