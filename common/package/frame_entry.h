#pragma once
// The photo-frame entry: drift, fill and portrait-pair choices of a package and, per item, its
// own choices, focus point and picture size.
//
// It lies at the very end of the items section, after the last item's data. Readers that follow
// the item records' offsets never look there, so a package carrying it runs as before on an
// engine that does not know it, and a package without it reads as "every option off". The entry
// is found by the 16-byte footer that ends it:
//
//   body (kBodyHeaderSize + ItemCount x kItemSize bytes), then
//   "QvxFrame" (8 bytes), body size (u32), CRC-32 of the body (u32)
//
// Body, little-endian:
//   0  u16  version (1; a reader skips an entry of another version)
//   2  u8   drift of the package: 0 off, 1 gentle, 2 strong
//   3  u8   fill: 0 none, 1 blur
//   4  u8   portrait pairs: 0 off, 1 on
//   5  u8   pairs only of pictures taken the same day: 0 or 1
//   6  u16  reserved, 0
//   8  u32  item count (must equal the trailer's ItemCount, else the entry is ignored)
//  12  per item, 16 bytes:
//        0  u8   drift: 0 off, 1 gentle, 2 strong, 255 = the show's choice
//        1  u8   fill: 0 none, 1 blur, 255 = the show's choice
//        2  u8   flags: 1 = a focus point is given
//        3  u8   reserved, 0
//        4  u16  focus x, 0..65535 = 0..1 of the picture's width
//        6  u16  focus y, the same of its height
//        8  u16  picture width as shown (upright), 0 = unknown
//       10  u16  picture height, 0 = unknown
//       12  u32  the day the picture was taken, days since 1970-01-01; 0 = unknown
// The pictures' sizes let the show choose portrait pairs before decoding either picture.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/package/byte_source.h"
#include "common/package/reader.h"

namespace package {

enum class DriftStrength : uint8_t { kOff = 0, kGentle = 1, kStrong = 2 };
enum class FillMode : uint8_t { kNone = 0, kBlur = 1 };

inline constexpr uint8_t kFollowShow = 255;  // an item without its own choice

struct ItemFrameInfo {
    uint8_t drift = kFollowShow;
    uint8_t fill = kFollowShow;
    bool hasFocus = false;
    uint16_t focusX = 32768;
    uint16_t focusY = 32768;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t dayNumber = 0;

    bool operator==(const ItemFrameInfo&) const = default;
};

struct FrameOptions {
    DriftStrength drift = DriftStrength::kOff;
    FillMode fill = FillMode::kNone;
    bool portraitPairs = false;
    bool pairsSameDayOnly = false;
    std::vector<ItemFrameInfo> items;  // one per item of the package

    bool operator==(const FrameOptions&) const = default;
};

inline constexpr uint16_t kFrameEntryVersion = 1;
inline constexpr size_t kFrameFooterSize = 16;
inline constexpr size_t kFrameBodyHeaderSize = 12;
inline constexpr size_t kFrameItemSize = 16;

// The entry's bytes, footer included, for the end of the items section.
std::vector<uint8_t> SerializeFrameOptions(const FrameOptions& options);

// The options from an entry's bytes (footer included), or none when they are not an entry of this
// version for `itemCount` items (wrong magic, size, CRC, version or count).
std::optional<FrameOptions> ParseFrameOptions(std::span<const uint8_t> entry, size_t itemCount);

// Where the entry lies in the file: absolute offset and size, footer included.
struct FrameEntryPlace {
    int64_t offset = 0;
    int64_t size = 0;
};

// The entry of a read package (record tables read), or none when the items section does not end
// with one. Reads only the footer and the body, never beyond the items section.
std::optional<FrameEntryPlace> FindFrameEntry(const ByteSource& source, const Package& package);
std::optional<FrameOptions> ReadFrameOptions(const ByteSource& source, const Package& package);

std::string DriftName(DriftStrength drift);  // "off", "gentle", "strong"
std::string FillName(FillMode fill);         // "none", "blur"

}  // namespace package
