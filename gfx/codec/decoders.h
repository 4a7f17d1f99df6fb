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

// The most bytes (or, for JPEG and RLE, pixels) one stored byte can expand to, by compression.
constexpr uint64_t kDeflateExpansion = 1032;  // a 258-byte match in about two bits
constexpr uint64_t kLzwExpansion = 2800;      // a 12-bit code names a string of at most 4096 bytes
constexpr uint64_t kPackBitsExpansion = 64;   // two bytes repeat one byte 128 times
constexpr uint64_t kJpegPixelsPerByte = 512;  // an 8x8 block in no less than one bit
constexpr uint64_t kRlePixelsPerByte = 256;   // a 255-pixel run in two bytes, with room to spare

// Empty when the data can fill a width x height picture: the picture is at most
// kAlwaysPlausiblePixels, or `needed` (decoded bytes or pixels, as the expansion counts them) is at
// most dataBytes x expansion. Otherwise the message why not.
std::string CheckDataFills(int64_t width, int64_t height, uint64_t needed, uint64_t dataBytes, uint64_t expansion);

inline DecodeResult Fail(PictureFormat format, const std::string& message) {
    return DecodeResult::Fail(std::string(FormatName(format)) + ": " + message);
}

}  // namespace gfx::codec::detail
