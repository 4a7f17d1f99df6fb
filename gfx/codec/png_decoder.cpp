// PNG through libpng: every colour type and bit depth, palette and colour-key transparency,
// interlacing. Rows decode straight into the bitmap as BGRA with straight alpha.
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "gfx/codec/decoders.h"
#include "gfx/codec/guarded_call.h"

namespace gfx::codec::detail {
namespace {

// The library writes B, G, R, A bytes; they read as Bitmap32's 0xAARRGGBB words on little-endian
// machines only, which both our targets are.
static_assert(std::endian::native == std::endian::little);

struct Reader {
    Bytes bytes;
    size_t position = 0;
    char message[200] = {};
};

void OnRead(png_structp png, png_bytep out, png_size_t length) {
    Reader& r = *static_cast<Reader*>(png_get_io_ptr(png));
    if (length > r.bytes.size() - r.position) png_error(png, "the file ends before the picture does");
    std::memcpy(out, r.bytes.data() + r.position, length);
    r.position += length;
}

void OnError(png_structp png, png_const_charp message) {
    Reader& r = *static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(r.message, sizeof r.message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

class PngReadStruct {
public:
    explicit PngReadStruct(Reader& reader)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~PngReadStruct() { png_destroy_read_struct(png_ ? &png_ : nullptr, info_ ? &info_ : nullptr, nullptr); }
    PngReadStruct(const PngReadStruct&) = delete;
    PngReadStruct& operator=(const PngReadStruct&) = delete;

    bool valid() const { return png_ && info_; }
    png_structp png() { return png_; }
    png_infop info() { return info_; }

    template <class Body>
    bool Run(Body body) {
        auto call = [&] { body(png_, info_); };
        return CallGuarded(png_jmpbuf(png_), call);
    }

private:
    png_structp png_;
    png_infop info_;
};

}  // namespace

DecodeResult DecodePng(Bytes bytes, const DecodeOptions& options) {
    Reader reader{bytes};
    PngReadStruct p(reader);
    if (!p.valid()) return Fail(PictureFormat::kPng, "out of memory");

    png_uint_32 width = 0, height = 0;
    size_t storedRowBytes = 0;
    const bool headerRead = p.Run([&](png_structp png, png_infop info) {
        png_set_read_fn(png, &reader, OnRead);
        png_read_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
        storedRowBytes = png_get_rowbytes(png, info);
    });
    if (!headerRead) return Fail(PictureFormat::kPng, reader.message);
    std::string tooBig = CheckDeclaredSize(width, height, options.maxPixels);
    // Every row inflates to its filter byte and its samples.
    if (tooBig.empty()) {
        tooBig = CheckDataFills(width, height, uint64_t(height) * (uint64_t(storedRowBytes) + 1), bytes.size(),
                                kDeflateExpansion);
    }
    if (!tooBig.empty()) return Fail(PictureFormat::kPng, tooBig);

    size_t rowBytes = 0;
    const bool transformsSet = p.Run([&](png_structp png, png_infop info) {
        const int type = png_get_color_type(png, info);
        png_set_expand(png);    // palette to RGB, grey below 8 bits to 8, tRNS to an alpha channel
        png_set_scale_16(png);  // 16 bits to 8 with rounding, as the reference decoders do
        if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
        png_set_bgr(png);
        if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        rowBytes = png_get_rowbytes(png, info);
    });
    if (!transformsSet) return Fail(PictureFormat::kPng, reader.message);
    if (rowBytes != size_t(width) * 4) return Fail(PictureFormat::kPng, "unexpected row layout after conversion");

    Picture picture;
    picture.format = PictureFormat::kPng;
    picture.fullWidth = int(width);
    picture.fullHeight = int(height);
    picture.bitmap.SetSize(int(width), int(height), 0);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(picture.bitmap.row(int(y)));

    const bool decoded = p.Run([&](png_structp png, png_infop) { png_read_image(png, rows.data()); });
    if (!decoded) return Fail(PictureFormat::kPng, reader.message);

    // Straight alpha with transparent pixels as transparent black.
    for (Pixel& px : std::span<Pixel>(picture.bitmap.data(), size_t(width) * height)) {
        if (AlphaOf(px) == 0) px = 0;
    }
    return DecodeResult::Ok(std::move(picture));
}

}  // namespace gfx::codec::detail
