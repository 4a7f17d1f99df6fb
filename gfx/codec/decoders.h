#pragma once
// The format decoders behind DecodePicture; internal to the codec library.

#include <cstdint>
#include <span>
#include <string>

#include "gfx/codec/decode.h"

namespace gfx::codec::detail {

using Bytes = std::span<const uint8_t>;

DecodeResult DecodeJpeg(Bytes bytes, const DecodeOptions& options);
DecodeResult DecodePng(Bytes bytes, const DecodeOptions& options);
DecodeResult DecodeTiff(Bytes bytes, const DecodeOptions& options);
DecodeResult DecodeGif(Bytes bytes, const DecodeOptions& options);
DecodeResult DecodeBmp(Bytes bytes, const DecodeOptions& options);
// ICO/CUR and Windows metafiles: the system's decoders in the Windows build, "unsupported" elsewhere.
DecodeResult DecodeWithSystem(Bytes bytes, PictureFormat format, const DecodeOptions& options);

// Whether the bytes start with the format's signature (formats.cpp).
bool HasSignature(PictureFormat format, Bytes bytes);

// Empty when a width x height picture may be decoded under the limit, else the message why not.
std::string CheckDeclaredSize(int64_t width, int64_t height, uint64_t maxPixels);

inline DecodeResult Fail(PictureFormat format, const std::string& message) {
    return DecodeResult::Fail(std::string(FormatName(format)) + ": " + message);
}

}  // namespace gfx::codec::detail
