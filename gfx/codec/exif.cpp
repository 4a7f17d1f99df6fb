#include "gfx/codec/exif.h"

#include <cstring>

namespace gfx::codec::detail {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;

class TiffReader {
public:
    TiffReader(std::span<const uint8_t> data, bool bigEndian) : data_(data), big_(bigEndian) {}

    bool has(size_t offset, size_t length) const { return offset <= data_.size() && length <= data_.size() - offset; }
    uint16_t u16(size_t at) const {
        return big_ ? uint16_t(data_[at] << 8 | data_[at + 1]) : uint16_t(data_[at + 1] << 8 | data_[at]);
    }
    uint32_t u32(size_t at) const {
        return big_ ? uint32_t(u16(at)) << 16 | u16(at + 2) : uint32_t(u16(at + 2)) << 16 | u16(at);
    }

private:
    std::span<const uint8_t> data_;
    bool big_;
};

}  // namespace

int ExifOrientation(std::span<const uint8_t> app1) {
    static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < sizeof kExif + 8 || std::memcmp(app1.data(), kExif, sizeof kExif) != 0) return 1;
    const std::span<const uint8_t> tiff = app1.subspan(sizeof kExif);
    bool big;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        big = true;
    } else if (tiff[0] == 'I' && tiff[1] == 'I') {
        big = false;
    } else {
        return 1;
    }
    const TiffReader r(tiff, big);
    if (r.u16(2) != 42) return 1;
    const size_t ifd = r.u32(4);
    if (!r.has(ifd, 2)) return 1;
    const size_t count = r.u16(ifd);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        if (!r.has(entry, 12)) return 1;
        if (r.u16(entry) != kOrientationTag) continue;
        if (r.u16(entry + 2) != kTypeShort || r.u32(entry + 4) != 1) return 1;
        const int value = r.u16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

}  // namespace gfx::codec::detail
