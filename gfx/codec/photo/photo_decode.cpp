/*
 * Sends each picture to the decoder for its format, as ChoosePhotoFormat picks it, and hands every
 * other format to DecodePicture; the format decoders share the two helpers below for their
 * finishing steps and for refusals in builds without a library.
 */
#include "gfx/codec/photo/photo_decode.h"

#include <algorithm>

#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec {

namespace detail {

void ClearTransparentColour(Bitmap32& bitmap) {
    Pixel* p = bitmap.data();
    const size_t n = size_t(bitmap.width()) * size_t(bitmap.height());
    for (size_t i = 0; i < n; ++i) {
        // A pixel with alpha 0 becomes 0x00000000 whatever colour it held, so every fully
        // transparent pixel comes out identical.
        if (AlphaOf(p[i]) == 0) p[i] = 0;
    }
}

DecodeResult NotBuiltIn(PhotoFormat format) {
    return PhotoFail(format, std::string("this scrpack was built without ") + PhotoFormatName(format) + " support");
}

}  // namespace detail

DecodeResult DecodeAnyPicture(std::span<const uint8_t> bytes, std::string_view extension, const DecodeOptions& options) {
    if (bytes.empty()) return DecodeResult::Fail("the picture file is empty");
    switch (ChoosePhotoFormat(bytes, extension)) {
        case PhotoFormat::kHeif: return detail::DecodeHeif(bytes, options);
        case PhotoFormat::kWebp: return detail::DecodeWebp(bytes, options);
        case PhotoFormat::kJpegXl: return detail::DecodeJpegXl(bytes, options);
        case PhotoFormat::kRaw: return detail::DecodeRaw(bytes, options);
        // kNone leaves the switch and falls through to DecodePicture below.
        case PhotoFormat::kNone: break;
    }
    return DecodePicture(bytes, extension, options);
}

std::optional<JpegPhoto> PhotoToJpeg(std::span<const uint8_t> bytes, std::string_view extension, const JpegPhotoWork& work) {
    // Only HEIC/AVIF has this shortcut; every other format gets nullopt, and the caller decodes it
    // through DecodeAnyPicture.
    if (bytes.empty() || ChoosePhotoFormat(bytes, extension) != PhotoFormat::kHeif) return std::nullopt;
    return detail::HeifToJpeg(bytes, work);
}

Result<AnimationInfo> DecodeAnimation(std::span<const uint8_t> bytes, const DecodeOptions& options, const FrameSink& sink) {
    // Only an animated WebP is decoded here; any other bytes fail with "not an animation".
    if (!detail::IsWebpAnimation(bytes)) return Result<AnimationInfo>::Fail("not an animation");
    return detail::DecodeWebpAnimation(bytes, options, sink);
}

}  // namespace gfx::codec
