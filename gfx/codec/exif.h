#pragma once
// The orientation value of an EXIF block (the payload of a JPEG APP1 segment, "Exif\0\0" then a
// TIFF structure), or of a TIFF structure itself (a TIFF file, a camera RAW).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace gfx::codec::detail {

// 1..8 from IFD0's Orientation tag; 1 when the block is not EXIF, has no such tag or is damaged.
int ExifOrientation(std::span<const uint8_t> app1);

// IFD0's Orientation entry of a TIFF structure (from its "II" or "MM" header on): its value as
// written (any number, not only 1..8) and where its two bytes sit, so that a writer can set it in
// place. None when the structure has no such entry or is damaged.
struct OrientationEntry {
    int value = 1;
    size_t offset = 0;
    bool bigEndian = false;
};
std::optional<OrientationEntry> FindTiffOrientation(std::span<const uint8_t> tiff);

// The "Exif\0\0" prefix of a JPEG APP1 segment; the TIFF structure follows it.
inline constexpr size_t kExifPrefixSize = 6;
bool HasExifPrefix(std::span<const uint8_t> app1);

}  // namespace gfx::codec::detail
