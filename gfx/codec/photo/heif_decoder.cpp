// HEIC/HEIF (HEVC through libde265) and AVIF (AV1 through dav1d or libaom) via libheif. The
// library applies the file's own turn and mirror (its "irot"/"imir" properties), which is the
// orientation these formats define; the EXIF copy inside is not applied a second time.
#include <libheif/heif.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec::detail {
namespace {

static_assert(std::endian::native == std::endian::little);

struct Deleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
    void operator()(heif_image* i) const { heif_image_release(i); }
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleter>;

DecodeResult Failed(const heif_error& error) {
    return PhotoFail(PhotoFormat::kHeif, error.message && *error.message ? error.message : "the file does not decode");
}

std::vector<uint8_t> IccProfileOf(const heif_image_handle* handle) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) return {};
    std::vector<uint8_t> icc(heif_image_handle_get_raw_color_profile_size(handle));
    if (icc.empty() || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok) return {};
    return icc;
}

}  // namespace

bool HeifBuiltIn() { return true; }

std::vector<uint8_t> HeifExif(Bytes bytes) {
    Owned<heif_context> context(heif_context_alloc());
    if (!context ||
        heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr).code != heif_error_Ok) {
        return {};
    }
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return {};
    const Owned<heif_image_handle> handle(rawHandle);
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) < 1) return {};
    std::vector<uint8_t> block(heif_image_handle_get_metadata_size(handle.get(), id));
    if (block.size() < 4 || heif_image_handle_get_metadata(handle.get(), id, block.data()).code != heif_error_Ok) return {};
    // The block starts with the distance from its fifth byte to the TIFF header.
    const size_t skip = 4 + (size_t(block[0]) << 24 | size_t(block[1]) << 16 | size_t(block[2]) << 8 | size_t(block[3]));
    if (skip >= block.size()) return {};
    return {block.begin() + ptrdiff_t(skip), block.end()};
}

DecodeResult DecodeHeif(Bytes bytes, const DecodeOptions& options) {
    Owned<heif_context> context(heif_context_alloc());
    if (!context) return PhotoFail(PhotoFormat::kHeif, "out of memory");
    // Pictures are decoded one per thread while the builder runs one picture per processor.
    heif_context_set_max_decoding_threads(context.get(), 1);
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    if (error.code != heif_error_Ok) return Failed(error);
    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok) return Failed(error);
    const Owned<heif_image_handle> handle(rawHandle);

    // Checked on the coded size before anything of the picture's size is allocated.
    const std::string tooBig = CheckDeclaredSize(heif_image_handle_get_ispe_width(handle.get()),
                                                 heif_image_handle_get_ispe_height(handle.get()), options.maxPixels);
    if (!tooBig.empty()) return PhotoFail(PhotoFormat::kHeif, tooBig);

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    Owned<heif_decoding_options> decoding(heif_decoding_options_alloc());
    decoding->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, decoding.get());
    if (error.code != heif_error_Ok) return Failed(error);
    const Owned<heif_image> image(rawImage);

    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (const std::string wrong = CheckDeclaredSize(width, height, options.maxPixels); !wrong.empty()) {
        return PhotoFail(PhotoFormat::kHeif, wrong);
    }
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!plane) return PhotoFail(PhotoFormat::kHeif, "the decoded picture has no pixels");

    Picture picture;
    picture.bitmap.SetSizeForOverwrite(width, height);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = plane + size_t(y) * size_t(stride);
        Pixel* out = picture.bitmap.row(y);
        for (int x = 0; x < width; ++x, in += channels) {
            out[x] = MakePixel(alpha ? in[3] : 255, in[0], in[1], in[2]);
        }
    }
    const std::vector<uint8_t> icc = IccProfileOf(handle.get());
    ConvertProfileToSrgb(picture.bitmap, icc);
    if (alpha) ClearTransparentColour(picture.bitmap);
    picture.fullWidth = width;
    picture.fullHeight = height;
    return DecodeResult::Ok(std::move(picture));
}

}  // namespace gfx::codec::detail
