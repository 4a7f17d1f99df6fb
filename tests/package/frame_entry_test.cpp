// The photo-frame entry at the end of the items section: what goes in comes out, a package
// without it reads as before, and readers that do not know it read the package as if it were not
// there.

#include <gtest/gtest.h>

#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/package/frame_entry.h"
#include "common/package/reader.h"
#include "common/package/writer.h"

namespace package {
namespace {

PackageContent TwoItems() {
    PackageContent c;
    c.strings.Title = "Frame";
    for (int i = 0; i < 2; ++i) {
        ContentItem item;
        item.info.Ext = ".jpg";
        std::vector<uint8_t> bytes(40, uint8_t(0x30 + i));
        item.data = StoreBytes(std::move(bytes), Storage::Raw);
        c.items.push_back(std::move(item));
    }
    return c;
}

FrameOptions SampleOptions() {
    FrameOptions o;
    o.drift = DriftStrength::kGentle;
    o.fill = FillMode::kBlur;
    o.portraitPairs = true;
    o.pairsSameDayOnly = true;
    o.items = {{kFollowShow, uint8_t(FillMode::kNone), true, 19660, 52428, 3000, 4000, 20000},
               {uint8_t(DriftStrength::kStrong), kFollowShow, false, 32768, 32768, 4000, 3000, 0}};
    return o;
}

std::vector<uint8_t> ItemBytes(const ByteSource& source, const Package& p, size_t i) {
    VectorSink sink;
    ExtractEntry(source, ItemEntry(p, i), sink);
    return sink.Take();
}

TEST(FrameEntry, RoundTripThroughAPackageLeavesEverythingElseAsItWas) {
    PackageContent plain = TwoItems();
    PackageContent framed = TwoItems();
    framed.itemsTail = SerializeFrameOptions(SampleOptions());
    const std::vector<uint8_t> plainFile = BuildPackageBytes(plain);
    const std::vector<uint8_t> framedFile = BuildPackageBytes(framed);
    const MemorySource plainSource(plainFile), framedSource(framedFile);

    const Package a = ReadPackage(plainSource);
    const Package b = ReadPackage(framedSource);
    EXPECT_EQ(ReadFrameOptions(plainSource, a), std::nullopt);
    EXPECT_EQ(ReadFrameOptions(framedSource, b), SampleOptions());

    // What a reader that ignores the entry sees is the same package.
    EXPECT_EQ(b.Trailer.ItemsSectionSize, a.Trailer.ItemsSectionSize + int32_t(framed.itemsTail.size()));
    ASSERT_EQ(a.ItemInfos.size(), b.ItemInfos.size());
    for (size_t i = 0; i < a.ItemInfos.size(); ++i) {
        EXPECT_EQ(a.ItemInfos[i], b.ItemInfos[i]);
        EXPECT_EQ(ItemBytes(plainSource, a, i), ItemBytes(framedSource, b, i));
    }
    EXPECT_EQ(a.Strings.Title, b.Strings.Title);
}

TEST(FrameEntry, DamagedOrForeignEntriesAreIgnored) {
    const std::vector<uint8_t> good = SerializeFrameOptions(SampleOptions());
    ASSERT_TRUE(ParseFrameOptions(good, 2));
    struct Case {
        const char* what;
        size_t at;  // byte to change, counted from the entry's start
        uint8_t value;
        size_t items;
    };
    const size_t footer = good.size() - kFrameFooterSize;
    const Case cases[] = {
        {"an item count that differs from the package's", 0, good[0], 3},
        {"a changed body byte (CRC)", 13, uint8_t(good[13] ^ 1), 2},
        {"another magic", footer, uint8_t('X'), 2},
        {"a body size that lies", footer + 8, uint8_t(good[footer + 8] + 16), 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.at] = c.value;
        EXPECT_EQ(ParseFrameOptions(bytes, c.items), std::nullopt) << c.what;
    }
    EXPECT_EQ(ParseFrameOptions(std::span(good).first(10), 2), std::nullopt) << "a cut entry";
}

TEST(FrameEntry, UnknownValuesReadAsOff) {
    FrameOptions o = SampleOptions();
    // Values a later version might write (the writer stores whatever it is given, CRC included).
    o.drift = DriftStrength(7);
    o.items[0].drift = 9;
    o.items[0].fill = 4;
    const std::vector<uint8_t> bytes = SerializeFrameOptions(o);
    ASSERT_EQ(bytes[2], 7);
    const std::optional<FrameOptions> read = ParseFrameOptions(bytes, 2);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->drift, DriftStrength::kOff);
    EXPECT_EQ(read->items[0].drift, uint8_t(DriftStrength::kOff));
    EXPECT_EQ(read->items[0].fill, uint8_t(FillMode::kNone));
}

TEST(FrameEntry, AnEntryThatWouldReachIntoItemDataIsNotFound) {
    // An items section that ends in a footer claiming more bytes than follow the item data.
    PackageContent c = TwoItems();
    std::vector<uint8_t> entry = SerializeFrameOptions(SampleOptions());
    c.itemsTail.assign(entry.end() - std::ptrdiff_t(kFrameFooterSize), entry.end());
    const std::vector<uint8_t> file = BuildPackageBytes(c);
    const MemorySource source(file);
    const Package p = ReadPackage(source);
    EXPECT_EQ(FindFrameEntry(source, p), std::nullopt);
    EXPECT_EQ(ReadFrameOptions(source, p), std::nullopt);
}

TEST(FrameEntry, APackageWithoutItemsCarriesAnEmptyEntry) {
    PackageContent c;
    FrameOptions o;
    o.fill = FillMode::kBlur;
    c.itemsTail = SerializeFrameOptions(o);
    const std::vector<uint8_t> file = BuildPackageBytes(c);
    const MemorySource source(file);
    const Package p = ReadPackage(source);
    EXPECT_EQ(ReadFrameOptions(source, p), o);
}

}  // namespace
}  // namespace package
