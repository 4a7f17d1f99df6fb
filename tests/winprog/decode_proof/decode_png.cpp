/*
 * Decodes a PNG held in memory to 8-bit RGBA with libpng's simplified API. PngImage frees the
 * png_image whether decoding returns or throws.
 */
#include "decoders.h"

#include <png.h>

namespace proof {
namespace {

// libpng's simplified API keeps its state in png_image; free it on every path.
class PngImage {
public:
    // The simplified API rejects a png_image whose version field is not set before the read
    // begins.
    PngImage() { image_.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image* get() { return &image_; }
    [[noreturn]] void Fail() const { throw DecodeError(image_.message); }

private:
    png_image image_{};
};

}  // namespace

Image DecodePng(Bytes data)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(png.get(), data.data(), data.size()))
        png.Fail();
    // The output format must be chosen after the header read and before PNG_IMAGE_SIZE, which
    // derives the buffer size from it.
    png.get()->format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(png.get()->width);
    out.height = static_cast<int>(png.get()->height);
    out.rgba.resize(PNG_IMAGE_SIZE(*png.get()));
    // A row stride of 0 means tightly packed rows. There is no background colour and no colour
    // map.
    if (!png_image_finish_read(png.get(), nullptr, out.rgba.data(), 0, nullptr))
        png.Fail();
    return out;
}

}  // namespace proof
