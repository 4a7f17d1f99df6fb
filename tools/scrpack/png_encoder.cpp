/*
 * Encodes a 32-bit bitmap as an 8-bit RGB PNG in memory through libpng. EncodePng first packs the
 * pixels into a separate RGB buffer with a table of row pointers. WriteRows then drives libpng,
 * whose output callback AppendBytes appends to a vector the caller owns, while PngWriteStruct
 * holds the libpng write and info structs for the length of the call.
 */
#include "png_encoder.h"

#include <png.h>

#include <new>
#include <stdexcept>

namespace scrpack {
namespace {

class PngWriteStruct {
public:
    PngWriteStruct() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png_) info_ = png_create_info_struct(png_);
        if (!png_ || !info_) throw std::runtime_error("libpng could not start");
    }
    ~PngWriteStruct() { png_destroy_write_struct(&png_, &info_); }
    PngWriteStruct(const PngWriteStruct&) = delete;
    PngWriteStruct& operator=(const PngWriteStruct&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// No exception is thrown through libpng: an allocation failure becomes png_error, which longjmps
// to the setjmp in WriteRows and makes it return false.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void NoFlush(png_structp) {}

// libpng reports errors by longjmp back here, so nothing in this frame may need a destructor.
bool WriteRows(png_structp png, png_infop info, std::vector<uint8_t>& out, png_uint_32 width, png_uint_32 height,
               png_bytepp rows) {
    // setjmp returns nonzero when libpng later reports an error, so any failure in the calls below
    // comes back as false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const gfx::Bitmap32& bitmap) {
    if (bitmap.empty()) throw std::runtime_error("nothing to write: the picture is empty");
    const size_t w = size_t(bitmap.width());
    std::vector<png_byte> rgb(w * size_t(bitmap.height()) * 3);
    std::vector<png_bytep> rows(size_t(bitmap.height()));
    for (int y = 0; y < bitmap.height(); ++y) {
        png_byte* out = rgb.data() + size_t(y) * w * 3;
        rows[size_t(y)] = out;
        const gfx::Pixel* in = bitmap.row(y);
        for (size_t x = 0; x < w; ++x, out += 3) {
            // Alpha is dropped, and the three channels go in the red, green, blue order that
            // PNG_COLOR_TYPE_RGB expects.
            out[0] = gfx::RedOf(in[x]), out[1] = gfx::GreenOf(in[x]), out[2] = gfx::BlueOf(in[x]);
        }
    }
    // The output vector and the libpng structs live in this frame, outside WriteRows, so the
    // longjmp skips no destructor and the writer is destroyed on either outcome.
    std::vector<uint8_t> bytes;
    PngWriteStruct writer;
    if (!WriteRows(writer.png(), writer.info(), bytes, png_uint_32(bitmap.width()), png_uint_32(bitmap.height()),
                   rows.data()))
        throw std::runtime_error("libpng could not encode the picture");
    return bytes;
}

}  // namespace scrpack
