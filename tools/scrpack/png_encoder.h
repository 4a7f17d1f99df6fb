#pragma once
// PNG bytes of a picture as the screen shows it.

#include <cstdint>
#include <vector>

#include "gfx/bitmap32.h"

namespace scrpack {

// 8-bit RGB; alpha is left out, as the screen ignores it. Throws std::runtime_error when libpng
// fails or the bitmap is empty.
std::vector<uint8_t> EncodePng(const gfx::Bitmap32& bitmap);

}  // namespace scrpack
