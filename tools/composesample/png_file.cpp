/*
 * Writes a gfx::Bitmap32 as a PNG file through libpng. WritePng opens the file and copies every
 * pixel into one packed 8-bit RGBA buffer, keeping a pointer to the start of each row. It then
 * hands the buffer to WriteImage, which makes all the libpng calls inside a setjmp guard.
 * PngWriter owns libpng's write and info structs for the call, and the FILE is closed by its
 * unique_ptr, so an exception thrown after both are set up still releases them.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

class PngWriter {
public:
    PngWriter() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        // The info struct needs a live write struct, so it is only created when png_ is set.
        if (png_) info_ = png_create_info_struct(png_);
        if (!png_ || !info_) throw std::runtime_error("libpng could not start");
    }
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// libpng reports errors by longjmp, so this part holds nothing that needs a destructor.
bool WriteImage(png_structp png, png_infop info, FILE* file, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
    // libpng longjmps back here on an error, and setjmp then returns nonzero, so the call reports
    // false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    // 8 bits per channel with RGBA matches the 4 bytes per pixel that WritePng lays out.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

void WritePng(const std::string& path, const gfx::Bitmap32& bitmap) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path);

    // The size_t casts make the product wide before multiplying: a 100x50 bitmap gives 20000
    // bytes.
    std::vector<png_byte> rgba(size_t(bitmap.width()) * size_t(bitmap.height()) * 4);
    std::vector<png_bytep> rows(size_t(bitmap.height()));
    for (int y = 0; y < bitmap.height(); ++y) {
        // Row y starts at y*width*4 bytes, so with width 100, row 2 begins at offset 800.
        png_byte* out = rgba.data() + size_t(y) * size_t(bitmap.width()) * 4;
        rows[size_t(y)] = out;
        for (int x = 0; x < bitmap.width(); ++x, out += 4) {
            const gfx::Pixel p = bitmap.at(x, y);
            out[0] = gfx::RedOf(p), out[1] = gfx::GreenOf(p), out[2] = gfx::BlueOf(p), out[3] = gfx::AlphaOf(p);
        }
    }

    PngWriter writer;
    if (!WriteImage(writer.png(), writer.info(), file.get(), png_uint_32(bitmap.width()), png_uint_32(bitmap.height()),
                    rows.data()))
        throw std::runtime_error("libpng failed writing " + path);
}
