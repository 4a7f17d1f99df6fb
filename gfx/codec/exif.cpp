/*
 * Finds the Orientation entry in IFD0 of a TIFF structure, reading it through a bounds-checked
 * reader that follows the "II" or "MM" byte order. It also gives the EXIF orientation of a JPEG
 * APP1 payload by skipping that payload's 6-byte prefix. Damaged or missing data gives no entry,
 * or orientation 1.
 */
#include "gfx/codec/exif.h"

#include <cstring>

namespace gfx::codec::detail {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;

class TiffReader {
public:
    TiffReader(std::span<const uint8_t> data, bool bigEndian) : data_(data), big_(bigEndian) {}

    // Written as a subtraction so that offset + length cannot overflow.
    bool has(size_t offset, size_t length) const { return offset <= data_.size() && length <= data_.size() - offset; }
    uint16_t u16(size_t at) const {
        return big_ ? uint16_t(data_[at] << 8 | data_[at + 1]) : uint16_t(data_[at + 1] << 8 | data_[at]);
    }
    uint32_t u32(size_t at) const {
        // Built from two 16-bit halves in file order; big-endian puts the first half high.
        return big_ ? uint32_t(u16(at)) << 16 | u16(at + 2) : uint32_t(u16(at + 2)) << 16 | u16(at);
    }

private:
    std::span<const uint8_t> data_;
    bool big_;
};

}  // namespace

bool HasExifPrefix(std::span<const uint8_t> app1) {
    static constexpr uint8_t kExif[kExifPrefixSize] = {'E', 'x', 'i', 'f', 0, 0};
    return app1.size() >= sizeof kExif && std::memcmp(app1.data(), kExif, sizeof kExif) == 0;
}

std::optional<OrientationEntry> FindTiffOrientation(std::span<const uint8_t> tiff) {
    // Needs the 8-byte header: byte order, the number 42 and the offset of IFD0.
    if (tiff.size() < 8) return std::nullopt;
    bool big;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        big = true;
    } else if (tiff[0] == 'I' && tiff[1] == 'I') {
        big = false;
    } else {
        return std::nullopt;
    }
    const TiffReader r(tiff, big);
    if (r.u16(2) != 42) return std::nullopt;
    const size_t ifd = r.u32(4);
    if (!r.has(ifd, 2)) return std::nullopt;
    const size_t count = r.u16(ifd);
    for (size_t i = 0; i < count; ++i) {
        // IFD entries are 12 bytes each after the 2-byte count: tag, type, count, value.
        const size_t entry = ifd + 2 + 12 * i;
        if (!r.has(entry, 12)) return std::nullopt;
        if (r.u16(entry) != kOrientationTag) continue;
        // A SHORT with count 1 sits in the first two bytes of the value field, at entry + 8; any
        // other form is taken as damaged.
        if (r.u16(entry + 2) != kTypeShort || r.u32(entry + 4) != 1) return std::nullopt;
        return OrientationEntry{r.u16(entry + 8), entry + 8, big};
    }
    return std::nullopt;
}

int ExifOrientation(std::span<const uint8_t> app1) {
    if (!HasExifPrefix(app1)) return 1;
    const std::optional<OrientationEntry> entry = FindTiffOrientation(app1.subspan(kExifPrefixSize));
    // Values outside 1..8 fall back to 1.
    return entry && entry->value >= 1 && entry->value <= 8 ? entry->value : 1;
}

}  // namespace gfx::codec::detail
