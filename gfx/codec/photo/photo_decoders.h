#pragma once
// The photo decoders behind DecodeAnyPicture; internal to the photo codec library. Each has a
// "_none" twin for builds without its library.

#include <cstdint>
#include <span>

#include "gfx/codec/decoders.h"
#include "gfx/codec/photo/photo_decode.h"

namespace gfx::codec::detail {

using Bytes = std::span<const uint8_t>;

bool HeifBuiltIn();
DecodeResult DecodeHeif(Bytes bytes, const DecodeOptions& options);
std::optional<JpegPhoto> HeifToJpeg(Bytes bytes, const JpegPhotoWork& work);

bool WebpBuiltIn();
DecodeResult DecodeWebp(Bytes bytes, const DecodeOptions& options);
Result<AnimationInfo> DecodeWebpAnimation(Bytes bytes, const DecodeOptions& options, const FrameSink& sink);

bool JpegXlBuiltIn();
DecodeResult DecodeJpegXl(Bytes bytes, const DecodeOptions& options);

// A camera RAW's preview JPEG, turned as the RAW asks (raw_preview.cpp).
DecodeResult DecodeRaw(Bytes bytes, const DecodeOptions& options);

// Whether the bytes carry the format's signature (photo_formats.cpp).
bool HasPhotoSignature(PhotoFormat format, Bytes bytes);
// Whether a WebP file declares an animation (its VP8X header's flag).
bool IsWebpAnimation(Bytes bytes);

// Converts the pixels from the colours an ICC profile describes into sRGB. A profile that does not
// open, or is not an RGB one, leaves the pixels as they are (with a debug trace).
void ConvertProfileToSrgb(Bitmap32& bitmap, Bytes iccProfile);

// Transparent pixels become 0x00000000, as every decoder delivers them.
void ClearTransparentColour(Bitmap32& bitmap);

// The message of a format this build lacks.
DecodeResult NotBuiltIn(PhotoFormat format);

inline DecodeResult PhotoFail(PhotoFormat format, const std::string& message) {
    return DecodeResult::Fail(std::string(PhotoFormatName(format)) + ": " + message);
}

}  // namespace gfx::codec::detail
