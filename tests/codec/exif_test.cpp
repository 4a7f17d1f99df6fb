// The EXIF orientation reader meets camera files of every quality: damaged blocks give 1, never
// a read outside the block.
#include "gfx/codec/exif.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gfx::codec::detail::ExifOrientation;
using Bytes = std::vector<uint8_t>;

// "Exif\0\0" and a TIFF header whose IFD0 holds the given 12-byte entries.
Bytes Exif(bool big, const std::vector<Bytes>& entries, uint32_t ifdOffset = 8) {
    // The block starts with the 6-byte "Exif\0\0" marker, so the TIFF header begins at byte 6:
    // byte order at 6-7, 42 at 8-9, IFD offset at 10-13, entry count at 14-15 and the first entry
    // at 16.
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    // Each 16-bit value is written high byte first when big ("MM") and low byte first otherwise
    // ("II").
    auto u16 = [&](uint32_t v) {
        if (big) b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
        else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    // A 32-bit value is two u16 halves, the high half first only when big, so its four bytes
    // follow the same byte order.
    auto u32 = [&](uint32_t v) {
        if (big) { u16(v >> 16); u16(v & 0xFFFF); }
        else { u16(v & 0xFFFF); u16(v >> 16); }
    };
    b.insert(b.end(), big ? std::initializer_list<uint8_t>{'M', 'M'} : std::initializer_list<uint8_t>{'I', 'I'});
    u16(42);
    // The offset counts from the start of the TIFF header, not the block: the default 8 points
    // just past the 8-byte header, at block byte 14.
    u32(ifdOffset);
    u16(uint32_t(entries.size()));
    for (const Bytes& e : entries) b.insert(b.end(), e.begin(), e.end());
    // A zero next-IFD offset ends the IFD chain after IFD0.
    u32(0);
    return b;
}

// Builds one 12-byte IFD entry: tag, type, a 4-byte count and a 4-byte value field whose first two
// bytes hold `value` and whose last two are zero.
Bytes Entry(bool big, uint16_t tag, uint16_t type, uint32_t count, uint16_t value) {
    auto pair = [big](uint16_t v) { return big ? Bytes{uint8_t(v >> 8), uint8_t(v)} : Bytes{uint8_t(v), uint8_t(v >> 8)}; };
    Bytes e = pair(tag);
    // The count's halves are swapped for little-endian so that, with each half written in its own
    // byte order, the four count bytes come out right in both orders.
    for (uint16_t part : {type, uint16_t(big ? count >> 16 : count), uint16_t(big ? count : count >> 16), value, uint16_t(0)}) {
        const Bytes p = pair(part);
        e.insert(e.end(), p.begin(), p.end());
    }
    return e;
}

TEST(ExifOrientation, ReadsTheTagInBothByteOrders) {
    for (bool big : {false, true}) {
        for (uint16_t o = 1; o <= 8; ++o) {
            const Bytes other = Entry(big, 0x010F, 2, 6, 0);  // Make, before the orientation
            EXPECT_EQ(ExifOrientation(Exif(big, {other, Entry(big, 0x0112, 3, 1, o)})), o) << big << " " << o;
        }
    }
}

TEST(ExifOrientation, DamagedOrForeignBlocksGiveOne) {
    const Bytes good = Exif(true, {Entry(true, 0x0112, 3, 1, 6)});
    Bytes notExif = good;
    notExif[0] = 'X';
    Bytes badOrder = good;
    badOrder[6] = 'X';
    Bytes bad42 = good;
    bad42[9] = 43;
    // `good` is 6 + 8 + 2 + 12 + 4 = 32 bytes; dropping 8 leaves 24, which stops 4 bytes into the
    // entry that spans bytes 16 to 27.
    const Bytes cut(good.begin(), good.end() - 8);  // ends inside the entry
    Bytes manyEntries = Exif(true, {Entry(true, 0x010F, 2, 6, 0)});
    // Byte 15 is the low byte of the big-endian entry count at 14-15, so the count becomes 255
    // while only one entry follows.
    manyEntries[15] = 0xFF;  // claims 255 entries, holds one that is not the orientation
    const std::pair<const char*, Bytes> cases[] = {
        {"not EXIF", notExif},
        {"unknown byte order", badOrder},
        {"not TIFF", bad42},
        {"cut inside the entry", cut},
        {"more entries than bytes", manyEntries},
        {"IFD beyond the block", Exif(true, {Entry(true, 0x0112, 3, 1, 6)}, 0xFFFFFFF0u)},
        {"orientation as LONG", Exif(true, {Entry(true, 0x0112, 4, 1, 6)})},
        {"two values", Exif(true, {Entry(true, 0x0112, 3, 2, 6)})},
        {"value 9", Exif(true, {Entry(true, 0x0112, 3, 1, 9)})},
        {"value 0", Exif(false, {Entry(false, 0x0112, 3, 1, 0)})},
        {"no orientation tag", Exif(false, {Entry(false, 0x010F, 2, 6, 0)})},
        {"header only", Bytes{'E', 'x', 'i', 'f', 0, 0, 'M', 'M'}},
        {"empty", Bytes{}},
    };
    // Every case, damaged or merely without a usable orientation, must give 1.
    for (const auto& [what, bytes] : cases) EXPECT_EQ(ExifOrientation(bytes), 1) << what;
}

}  // namespace
