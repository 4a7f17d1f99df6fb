#pragma once
// JPEG bytes of a bitmap through libjpeg-turbo: what scrpack stores when it fits a photo to the
// screen, and what tests and benchmarks use for picture files.

#include <cstdint>
#include <vector>

#include "gfx/bitmap32.h"

namespace gfx::codec {

// Baseline JPEG, 4:2:0, at `quality` 1..100 (clamped); alpha is left out. Throws
// std::runtime_error when the bitmap is empty or the library fails.
std::vector<uint8_t> EncodeJpeg(const gfx::Bitmap32& bitmap, int quality);

}  // namespace gfx::codec
