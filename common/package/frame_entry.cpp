/*
 * Writes and reads the photo-frame entry at the end of a package's items section.
 * SerializeFrameOptions lays out the body and appends the footer with magic, body size and a zlib
 * CRC-32. ParseFrameOptions checks each of these, plus version and item count, before reading any
 * field. FindFrameEntry works out where the item data ends and locates the entry from the
 * section's last 16 bytes; ReadFrameOptions then reads and parses it.
 */
#include "common/package/frame_entry.h"

#include <array>
#include <string_view>
#include <zlib.h>

#include "common/package/layout.h"
#include "common/package/le.h"

namespace package {
namespace {

constexpr std::string_view kFrameMagic = "QvxFrame";
constexpr uint8_t kFlagFocus = 1;

// Unsigned views over the signed 32-bit helpers; the casts keep the bit pattern.
uint32_t LoadU32(std::span<const uint8_t> b, size_t at) { return uint32_t(LoadI32(b, at)); }
void StoreU32(std::span<uint8_t> b, size_t at, uint32_t v) { StoreI32(b, at, int32_t(v)); }

uint32_t Crc(std::span<const uint8_t> bytes) {
    // crc32(0, Z_NULL, 0) yields zlib's initial CRC-32 value.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB a call; the entry is far smaller.
    return uint32_t(crc32(crc, bytes.data(), uInt(bytes.size())));
}

// Per-item values may also be kFollowShow; the package-level values may not.
bool KnownDrift(uint8_t v) { return v <= uint8_t(DriftStrength::kStrong) || v == kFollowShow; }
bool KnownFill(uint8_t v) { return v <= uint8_t(FillMode::kBlur) || v == kFollowShow; }

}  // namespace

std::vector<uint8_t> SerializeFrameOptions(const FrameOptions& o) {
    // Example: 3 items give a body of 12 + 3 x 16 = 60 bytes and an entry of 76.
    const size_t body = kFrameBodyHeaderSize + o.items.size() * kFrameItemSize;
    // Zero-filled, so the reserved bytes are written as 0 without further code.
    std::vector<uint8_t> out(body + kFrameFooterSize, 0);
    std::span<uint8_t> b(out);
    StoreU16(b, 0, kFrameEntryVersion);
    // Enum and per-item values are written as given, without range checks.
    b[2] = uint8_t(o.drift);
    b[3] = uint8_t(o.fill);
    b[4] = o.portraitPairs ? 1 : 0;
    b[5] = o.pairsSameDayOnly ? 1 : 0;
    StoreU32(b, 8, uint32_t(o.items.size()));
    for (size_t i = 0; i < o.items.size(); ++i) {
        const ItemFrameInfo& it = o.items[i];
        const size_t at = kFrameBodyHeaderSize + i * kFrameItemSize;
        b[at] = it.drift;
        b[at + 1] = it.fill;
        b[at + 2] = it.hasFocus ? kFlagFocus : 0;
        StoreU16(b, at + 4, it.focusX);
        StoreU16(b, at + 6, it.focusY);
        StoreU16(b, at + 8, it.width);
        StoreU16(b, at + 10, it.height);
        StoreU32(b, at + 12, it.dayNumber);
    }
    // The footer starts right after the body: the magic, then the body size at body + 8, then the
    // CRC of the body at body + 12.
    std::copy(kFrameMagic.begin(), kFrameMagic.end(), out.begin() + std::ptrdiff_t(body));
    StoreU32(b, body + 8, uint32_t(body));
    StoreU32(b, body + 12, Crc(b.first(body)));
    return out;
}

std::optional<FrameOptions> ParseFrameOptions(std::span<const uint8_t> entry, size_t itemCount) {
    if (entry.size() < kFrameBodyHeaderSize + kFrameFooterSize) return std::nullopt;
    const size_t body = entry.size() - kFrameFooterSize;
    const std::span<const uint8_t> footer = entry.subspan(body);
    if (!std::equal(kFrameMagic.begin(), kFrameMagic.end(), footer.begin())) return std::nullopt;
    // The body size in the footer must match the bytes given, and the CRC covers only the body,
    // not the footer.
    if (LoadU32(footer, 8) != body || LoadU32(footer, 12) != Crc(entry.first(body))) return std::nullopt;
    if (LoadU16(entry, 0) != kFrameEntryVersion) return std::nullopt;
    // The count must match both the caller's item count and the body length, so every item read
    // below lies inside the body.
    if (LoadU32(entry, 8) != itemCount || body != kFrameBodyHeaderSize + itemCount * kFrameItemSize)
        return std::nullopt;
    FrameOptions o;
    // A value this version does not know counts as off: the show then looks as without the entry.
    o.drift = entry[2] <= uint8_t(DriftStrength::kStrong) ? DriftStrength(entry[2]) : DriftStrength::kOff;
    o.fill = entry[3] <= uint8_t(FillMode::kBlur) ? FillMode(entry[3]) : FillMode::kNone;
    // Only 1 counts as on; any other byte reads as off.
    o.portraitPairs = entry[4] == 1;
    o.pairsSameDayOnly = entry[5] == 1;
    o.items.resize(itemCount);
    for (size_t i = 0; i < itemCount; ++i) {
        const size_t at = kFrameBodyHeaderSize + i * kFrameItemSize;
        ItemFrameInfo& it = o.items[i];
        // Unknown per-item values fall back to off or none, not to the show's choice.
        it.drift = KnownDrift(entry[at]) ? entry[at] : uint8_t(DriftStrength::kOff);
        it.fill = KnownFill(entry[at + 1]) ? entry[at + 1] : uint8_t(FillMode::kNone);
        it.hasFocus = (entry[at + 2] & kFlagFocus) != 0;
        it.focusX = LoadU16(entry, at + 4);
        it.focusY = LoadU16(entry, at + 6);
        it.width = LoadU16(entry, at + 8);
        it.height = LoadU16(entry, at + 10);
        it.dayNumber = LoadU32(entry, at + 12);
    }
    return o;
}

std::optional<FrameEntryPlace> FindFrameEntry(const ByteSource& source, const Package& p) {
    const int64_t sectionStart = p.SectionStart(Section::Items);
    const int64_t sectionEnd = sectionStart + SectionSize(p.Trailer, Section::Items);
    // The entry follows every record and every item's data; nothing of it may overlap them.
    int64_t dataEnd = sectionStart + int64_t(p.ItemInfos.size()) * int64_t(TSCItemInfo::kSize);
    for (const TSCItemInfo& item : p.ItemInfos) {
        // A stored size of 0 means the item's data is Size bytes long.
        const int64_t stored = item.StoredSize > 0 ? item.StoredSize : item.Size;
        // Item offsets count from the package start, not the section start.
        dataEnd = std::max(dataEnd, p.PackageStart + int64_t(item.Offset) + stored);
    }
    // There must be room for at least an empty body plus the footer between the item data and the
    // section end.
    if (sectionEnd - dataEnd < int64_t(kFrameBodyHeaderSize + kFrameFooterSize)) return std::nullopt;
    std::array<uint8_t, kFrameFooterSize> footer{};
    if (!ReadExact(source, uint64_t(sectionEnd - int64_t(kFrameFooterSize)), footer)) return std::nullopt;
    if (!std::equal(kFrameMagic.begin(), kFrameMagic.end(), footer.begin())) return std::nullopt;
    const int64_t body = LoadU32(footer, 8);
    const int64_t size = body + int64_t(kFrameFooterSize);
    // Only the magic and the fit are checked here; CRC, version and count are left to
    // ParseFrameOptions. Example: section end 1000, data end 900, body size 60: the size of 76
    // fits in 100, and the entry starts at 924.
    if (size > sectionEnd - dataEnd) return std::nullopt;
    return FrameEntryPlace{sectionEnd - size, size};
}

std::optional<FrameOptions> ReadFrameOptions(const ByteSource& source, const Package& p) {
    const std::optional<FrameEntryPlace> place = FindFrameEntry(source, p);
    if (!place) return std::nullopt;
    std::vector<uint8_t> bytes(size_t(place->size));
    if (!ReadExact(source, uint64_t(place->offset), bytes)) return std::nullopt;
    // The entry's count must match the package's own item count.
    return ParseFrameOptions(bytes, p.ItemInfos.size());
}

std::string DriftName(DriftStrength drift) {
    switch (drift) {
        case DriftStrength::kGentle: return "gentle";
        case DriftStrength::kStrong: return "strong";
        // Any value other than gentle or strong is named off.
        default: return "off";
    }
}

std::string FillName(FillMode fill) { return fill == FillMode::kBlur ? "blur" : "none"; }

}  // namespace package
