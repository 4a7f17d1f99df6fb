#pragma once
// BMP bytes of a bitmap: what a device bitmap of the picture's size holds once the picture is
// drawn on it, for files other programs read (the desktop wallpaper).

#include <cstdint>
#include <vector>

#include "gfx/bitmap32.h"

namespace gfx::codec {

// A 24-bit bottom-up BMP (BITMAPINFOHEADER, rows padded to 4 bytes). Alpha is not kept: a
// see-through pixel shows as drawn over black. Throws std::runtime_error when the bitmap is empty
// or too large for the format's 32-bit sizes.
std::vector<uint8_t> EncodeBmp(const gfx::Bitmap32& bitmap);

}  // namespace gfx::codec
