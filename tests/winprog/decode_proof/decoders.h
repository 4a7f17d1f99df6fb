#pragma once
// Decoders for the picture formats the Windows programs read, each a thin layer over the library's
// own API, so the cross-built libraries can be checked against another decoder's output.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace proof {

// 8-bit R, G, B, A per pixel, rows top to bottom without padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Bytes = std::span<const std::uint8_t>;

// Each throws DecodeError with the library's message when the data cannot be decoded in full.
Image DecodeJpeg(Bytes data);
Image DecodePng(Bytes data);
Image DecodeTiff(Bytes data);
Image DecodeGif(Bytes data);  // first frame on the logical screen; uncovered pixels transparent

}  // namespace proof
