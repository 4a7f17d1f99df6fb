// Feeds arbitrary files to the picture loader as the saver calls it: DecodePicture with the
// default pixel limit, an extension hint naming any format (or none) and the shrink hints the
// slide composer passes. The first byte chooses the extension, the second the hint; the rest is
// the file. A decoded picture must have the size it reports and stay within the limit; a failure
// must say why.

#include <array>
#include <string_view>

#include "fuzz_input.h"
#include "gfx/codec/decode.h"

namespace {

using gfx::codec::DecodeOptions;
using gfx::codec::ShrinkHint;

constexpr std::array<std::string_view, 12> kExtensions = {
    ".jpg", ".png", ".tif", ".gif", ".bmp", ".rle", ".dib", ".ico", ".wmf", ".emf", ".JPEG", "",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const std::string_view extension = kExtensions[input.Choose(kExtensions.size())];
    DecodeOptions options;
    switch (input.Choose(3)) {
        case 1: options.shrink = {ShrinkHint::Rule::kBothSides, 640, 480}; break;
        case 2: options.shrink = {ShrinkHint::Rule::kEitherSide, 320, 200}; break;
        default: break;
    }
    const gfx::codec::DecodeResult result = gfx::codec::DecodePicture(input.rest(), extension, options);
    if (!result) {
        fuzz::Check(!result.error().empty());
        return 0;
    }
    const gfx::Bitmap32& bitmap = result->bitmap;
    fuzz::Check(!bitmap.empty());
    fuzz::Check(uint64_t(bitmap.width()) * uint64_t(bitmap.height()) <= options.maxPixels);
    fuzz::Check(bitmap.byteSize() == size_t(bitmap.width()) * size_t(bitmap.height()) * 4);
    fuzz::Check(result->fullWidth >= bitmap.width() && result->fullHeight >= bitmap.height());
    // Straight alpha: a fully transparent pixel carries no colour.
    for (size_t i = 0; i < size_t(bitmap.width()) * size_t(bitmap.height()); ++i) {
        const gfx::Pixel p = bitmap.data()[i];
        fuzz::Check(gfx::AlphaOf(p) != 0 || p == 0);
    }
    return 0;
}
