// HEIC/HEIF (HEVC through libde265) and AVIF (AV1 through dav1d or libaom) via libheif. The
// library applies the file's own turn and mirror (its "irot"/"imir" properties), which is the
// orientation these formats define; the EXIF copy inside is not applied a second time.
#include <libheif/heif.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec::detail {
namespace {

// ConvertProfileToSrgb hands pixels made by MakePixel to lcms2 as B, G, R, A bytes; the packed
// values have that layout in memory only on little-endian targets.
static_assert(std::endian::native == std::endian::little);

// Owned<T> picks the matching libheif release call by overload, so one deleter serves all four
// object types.
struct Deleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
    void operator()(heif_image* i) const { heif_image_release(i); }
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleter>;

DecodeResult Failed(const heif_error& error) {
    // libheif may give a null or empty message, and then the generic text stands in.
    return PhotoFail(PhotoFormat::kHeif, error.message && *error.message ? error.message : "the file does not decode");
}

// The handle is declared after the context, so it is released first and never outlives the context
// it came from. The error starts as success, so callers only test error.code.
struct Opened {
    Owned<heif_context> context;
    Owned<heif_image_handle> handle;
    heif_error error{heif_error_Ok, heif_suberror_Unspecified, nullptr};
};

// The file's primary picture, read without copying the bytes, which outlive it.
Opened Open(Bytes bytes) {
    // The handle starts null, and the error keeps its default of success until a libheif call sets
    // it.
    Opened file{Owned<heif_context>(heif_context_alloc()), nullptr};
    if (!file.context) {
        file.error = {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "out of memory"};
        return file;
    }
    // Pictures are decoded one per thread while the builder runs one picture per processor.
    heif_context_set_max_decoding_threads(file.context.get(), 1);
    file.error = heif_context_read_from_memory_without_copy(file.context.get(), bytes.data(), bytes.size(), nullptr);
    if (file.error.code != heif_error_Ok) return file;
    heif_image_handle* handle = nullptr;
    file.error = heif_context_get_primary_image_handle(file.context.get(), &handle);
    // The handle is stored even when the call failed; callers test error before they use it.
    file.handle.reset(handle);
    return file;
}

bool HasIccProfile(const heif_image_handle* handle) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    // Both profile types carry raw ICC bytes; an nclx description alone does not count as a
    // profile here.
    return type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC;
}

// Whether libheif turns the picture's YCbCr into RGB with JPEG's own formulas: BT.601's matrix
// over the full range, which it also takes for a file that names no colours of its own.
bool StoredAsJpegColours(const heif_image_handle* handle) {
    heif_color_profile_nclx* nclx = nullptr;
    const bool named = heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok && nclx;
    // When the file names no colours, !named makes the answer true. Otherwise both the matrix and
    // full range must hold: BT.709 at full range gives false, and so does BT.601 at limited range.
    const bool jpegs = !named || ((nclx->matrix_coefficients == heif_matrix_coefficients_ITU_R_BT_470_6_System_B_G ||
                                   nclx->matrix_coefficients == heif_matrix_coefficients_ITU_R_BT_601_6) &&
                                  nclx->full_range_flag != 0);
    // Freed after a refusal too: the library may have made the profile before it found a value
    // it does not take.
    heif_nclx_color_profile_free(nclx);
    return jpegs;
}

// The luma averaged over squares of `step` pixels, as a grey picture.
Bitmap32 GreyCopy(const uint8_t* luma, int stride, int width, int height, int step) {
    // The sizes round up. For example, a width of 4000 at step 3 gives 1334 columns, and the last
    // one covers only pixel x = 3999.
    Bitmap32 grey((width + step - 1) / step, (height + step - 1) / step);
    for (int gy = 0; gy < grey.height(); ++gy) {
        const int y0 = gy * step, y1 = std::min(height, y0 + step);
        for (int gx = 0; gx < grey.width(); ++gx) {
            const int x0 = gx * step, x1 = std::min(width, x0 + step);
            unsigned sum = 0;
            for (int y = y0; y < y1; ++y) {
                const uint8_t* row = luma + ptrdiff_t(y) * stride;
                for (int x = x0; x < x1; ++x) sum += row[x];
            }
            // The sum is divided by the pixels the square really covers, so partial squares on the
            // right and bottom edges still average correctly.
            const auto v = uint8_t(sum / unsigned((y1 - y0) * (x1 - x0)));
            // MakePixel takes alpha first, so each grey pixel is opaque.
            grey.at(gx, gy) = MakePixel(255, v, v, v);
        }
    }
    return grey;
}

std::vector<uint8_t> IccProfileOf(const heif_image_handle* handle) {
    if (!HasIccProfile(handle)) return {};
    std::vector<uint8_t> icc(heif_image_handle_get_raw_color_profile_size(handle));
    // A profile of size 0, or one that fails to read, gives an empty vector, and
    // ConvertProfileToSrgb then leaves the colours alone.
    if (icc.empty() || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok) return {};
    return icc;
}

}  // namespace

bool HeifBuiltIn() { return true; }

DecodeResult DecodeHeif(Bytes bytes, const DecodeOptions& options) {
    Opened file = Open(bytes);
    if (file.error.code != heif_error_Ok) return Failed(file.error);
    heif_image_handle* const handle = file.handle.get();

    // Checked on the coded size before anything of the picture's size is allocated.
    const std::string tooBig = CheckDeclaredSize(heif_image_handle_get_ispe_width(handle),
                                                 heif_image_handle_get_ispe_height(handle), options.maxPixels);
    if (!tooBig.empty()) return PhotoFail(PhotoFormat::kHeif, tooBig);

    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    Owned<heif_decoding_options> decoding(heif_decoding_options_alloc());
    // Pictures of 10 or 12 bits come out at 8 bits, so each channel is one byte, as the copy loop
    // below reads them.
    decoding->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    const heif_error error = heif_decode_image(handle, &rawImage, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, decoding.get());
    if (error.code != heif_error_Ok) return Failed(error);
    const Owned<heif_image> image(rawImage);

    // These sizes are after the file's own transforms, so they are checked as well before a bitmap
    // of this size is allocated.
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (const std::string wrong = CheckDeclaredSize(width, height, options.maxPixels); !wrong.empty()) {
        return PhotoFail(PhotoFormat::kHeif, wrong);
    }
    int stride = 0;
    // Rows may be padded, so each row is found through the stride, not through width × channels.
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!plane) return PhotoFail(PhotoFormat::kHeif, "the decoded picture has no pixels");

    Picture picture;
    picture.bitmap.SetSizeForOverwrite(width, height);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = plane + size_t(y) * size_t(stride);
        Pixel* out = picture.bitmap.row(y);
        for (int x = 0; x < width; ++x, in += channels) {
            // The source bytes are R, G, B and then A when present; without alpha every pixel is
            // opaque.
            out[x] = MakePixel(alpha ? in[3] : 255, in[0], in[1], in[2]);
        }
    }
    const std::vector<uint8_t> icc = IccProfileOf(handle);
    // The conversion comes first and copies alpha through; ClearTransparentColour then zeroes the
    // pixels with alpha 0, whatever colour the conversion gave them.
    ConvertProfileToSrgb(picture.bitmap, icc);
    if (alpha) ClearTransparentColour(picture.bitmap);
    picture.fullWidth = width;
    picture.fullHeight = height;
    return DecodeResult::Ok(std::move(picture));
}

// Every check that fails returns nullopt and never an error, so the caller falls back to the full
// decode, which reports any fault.
std::optional<JpegPhoto> HeifToJpeg(Bytes bytes, const JpegPhotoWork& work) {
    const Opened file = Open(bytes);
    if (file.error.code != heif_error_Ok) return std::nullopt;
    heif_image_handle* const handle = file.handle.get();
    if (heif_image_handle_has_alpha_channel(handle) || heif_image_handle_get_luma_bits_per_pixel(handle) != 8 ||
        heif_image_handle_get_chroma_bits_per_pixel(handle) != 8 || HasIccProfile(handle) || !StoredAsJpegColours(handle)) {
        return std::nullopt;
    }
    // A non-empty message means the declared size is over the limit.
    if (!CheckDeclaredSize(heif_image_handle_get_ispe_width(handle), heif_image_handle_get_ispe_height(handle),
                           work.options.maxPixels).empty()) {
        return std::nullopt;
    }
    // The size after the file's own turn, which the decoder applies.
    const int width = heif_image_handle_get_width(handle), height = heif_image_handle_get_height(handle);
    // A limit of 0 means no limit on that side. A photo above a limit needs reducing, which is not
    // done here.
    if ((work.maxWidth > 0 && width > work.maxWidth) || (work.maxHeight > 0 && height > work.maxHeight)) return std::nullopt;

    heif_image* rawImage = nullptr;
    // Decoding straight to 4:2:0 YCbCr hands the planes to EncodeJpeg without a round trip through
    // RGB.
    if (heif_decode_image(handle, &rawImage, heif_colorspace_YCbCr, heif_chroma_420, nullptr).code != heif_error_Ok) {
        return std::nullopt;
    }
    const Owned<heif_image> image(rawImage);
    YCbCr420View view;
    view.width = heif_image_get_width(image.get(), heif_channel_Y);
    view.height = heif_image_get_height(image.get(), heif_channel_Y);
    // Fills one plane's pointer and stride. It is true only when the plane exists, holds 8 bits
    // and has exactly w × h samples.
    const auto plane = [&](heif_channel channel, YCbCr420View::Plane& out, int w, int h) {
        int stride = 0;
        out.data = heif_image_get_plane_readonly(image.get(), channel, &stride);
        out.stride = stride;
        return out.data && heif_image_get_bits_per_pixel_range(image.get(), channel) == 8 &&
               heif_image_get_width(image.get(), channel) == w && heif_image_get_height(image.get(), channel) == h;
    };
    // Chroma sizes round up: a luma width of 4033 gives 2017 chroma columns.
    const int chromaWidth = (view.width + 1) / 2, chromaHeight = (view.height + 1) / 2;
    if (view.width != width || view.height != height || heif_image_get_chroma_format(image.get()) != heif_chroma_420 ||
        !plane(heif_channel_Y, view.y, width, height) || !plane(heif_channel_Cb, view.cb, chromaWidth, chromaHeight) ||
        !plane(heif_channel_Cr, view.cr, chromaWidth, chromaHeight)) {
        return std::nullopt;
    }
    JpegPhoto photo{EncodeJpeg(view, work.quality), width, height, {}};
    if (work.greySide > 0) {
        // For example, 4032 × 3024 with greySide 512 gives step 7 and a grey copy of 576 × 432. A
        // picture smaller than greySide gets step 1 through the max, since the division alone
        // would give 0.
        const int step = std::max(1, std::max(width, height) / work.greySide);
        // The grey copy is taken from the Y plane directly; with greySide 0, photo.grey stays
        // empty.
        photo.grey = GreyCopy(view.y.data, int(view.y.stride), width, height, step);
    }
    return photo;
}

}  // namespace gfx::codec::detail
