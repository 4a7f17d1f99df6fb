#pragma once
// EXIF blocks that ask for a turn, and JPEGs that carry them, for the tests of orientation.

#include <cstdint>
#include <vector>

namespace test_support {

// A TIFF structure (as EXIF holds it) whose IFD0 has only the Orientation entry.
inline std::vector<uint8_t> OrientationTiff(int orientation, bool bigEndian = false) {
    const uint8_t o = uint8_t(orientation);
    if (bigEndian) return {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, o, 0, 0, 0, 0, 0, 0};
    return {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, o, 0, 0, 0, 0, 0, 0, 0};
}

// The JPEG with an APP1 EXIF segment holding `tiff` right after its start marker.
inline std::vector<uint8_t> WithExif(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& tiff) {
    const size_t length = 2 + 6 + tiff.size();
    std::vector<uint8_t> segment = {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length), 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    std::vector<uint8_t> out = jpeg;
    out.insert(out.begin() + 2, segment.begin(), segment.end());
    return out;
}

}  // namespace test_support
