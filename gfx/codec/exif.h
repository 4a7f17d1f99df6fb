#pragma once
// The orientation value of an EXIF block (the payload of a JPEG APP1 segment, "Exif\0\0" then a
// TIFF structure).

#include <cstdint>
#include <span>

namespace gfx::codec::detail {

// 1..8 from IFD0's Orientation tag; 1 when the block is not EXIF, has no such tag or is damaged.
int ExifOrientation(std::span<const uint8_t> app1);

}  // namespace gfx::codec::detail
