#pragma once
// PNG bytes of a bitmap, for the tools that write pictures and for tests that need picture files.

#include <cstdint>
#include <vector>

#include "gfx/bitmap32.h"

namespace gfx::codec {

enum class PngChannels {
    kRgb,   // what a screen shows: alpha is left out
    kRgba,  // straight alpha kept
};

// 8 bits per channel. Throws std::runtime_error when the bitmap is empty or libpng fails.
std::vector<uint8_t> EncodePng(const gfx::Bitmap32& bitmap, PngChannels channels);

}  // namespace gfx::codec
