/*
 * Tests for StoreBytes and the package writer. They check which storage Smaller chooses and that
 * an empty entry is never recorded as raw. Every section and table entry of a built package must
 * extract byte for byte after ReadPackage locates it. LayOutPackage must refuse sections stored
 * the wrong way and entries with no data. WritePackage must report progress up to the package size
 * and turn a failing sink into PackageWriteError.
 */
#include "common/package/writer.h"

#include <gtest/gtest.h>

#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/package/reader.h"
#include "fixtures.h"
#include "tests/support/test_bytes.h"

namespace {

using namespace package;
using test_support::Noise;
using test_support::Text;

// Fails the test if extraction stops early, then hands back the bytes the sink collected.
std::vector<uint8_t> Extract(const std::vector<uint8_t>& file, const EntryLocation& e) {
    VectorSink sink;
    EXPECT_TRUE(ExtractEntry(MemorySource(file), e, sink).complete);
    return sink.Take();
}

TEST(StoreEntry, SmallerPicksRawForNoiseAndZlibForText) {
    const StoredEntry noise = StoreBytes(Noise(5000, 1), Storage::Smaller);
    // Noise does not shrink under zlib, so Smaller keeps it raw at its full 5000 bytes, while the
    // text sample compresses to under 200.
    EXPECT_FALSE(noise.compressed);
    EXPECT_EQ(noise.storedLength(), 5000u);
    const StoredEntry text = StoreBytes(Text(5000, 1), Storage::Smaller);
    EXPECT_TRUE(text.compressed);
    EXPECT_LT(text.storedLength(), 200u);
    EXPECT_EQ(text.size, 5000);
    // Compressed forces zlib even when the result is no smaller than the input.
    const StoredEntry forced = StoreBytes(Noise(5000, 1), Storage::Compressed);
    EXPECT_TRUE(forced.compressed);
    EXPECT_GE(forced.storedLength(), 5000u);
}

TEST(StoreEntry, EmptyEntryIsNeverRawBecauseRawZeroMeansTheWholeFile) {
    for (Storage how : {Storage::Raw, Storage::Smaller, Storage::Compressed}) {
        PackageContent c;
        // A raw entry is recorded as StoredSize 0 with Size giving its length; for an empty entry
        // each storage choice must still yield a positive StoredSize, and extracting it returns
        // nothing.
        c.items.push_back({TSCItemInfo{}, StoreBytes({}, how)});
        const std::vector<uint8_t> file = BuildPackageBytes(c, Noise(64, 2));
        const Package p = ReadPackage(MemorySource(file));
        EXPECT_GT(p.ItemInfos[0].StoredSize, 0);
        EXPECT_EQ(p.ItemInfos[0].Size, 0);
        EXPECT_TRUE(Extract(file, ItemEntry(p, 0)).empty());
    }
}

TEST(WritePackage, EveryKindOfEntryExtractsByteIdentical) {
    PackageContent c;
    const std::vector<uint8_t> flash = Noise(333, 1), preview = Noise(444, 2), config = Text(555, 3),
                               banner = Text(666, 4), logo = Noise(777, 5), background = Text(88888, 6);
    // Flash control, preview and config banner are stored raw, and exit banner, logo and
    // background compressed; the next test shows a raw logo and a compressed preview are refused.
    c.flashControl = StoreBytes(flash, Storage::Raw);
    c.preview = StoreBytes(preview, Storage::Raw);
    c.configBanner = StoreBytes(config, Storage::Raw);
    c.exitBanner = StoreBytes(banner, Storage::Compressed);
    c.logo = StoreBytes(logo, Storage::Compressed);
    c.background = StoreBytes(background, Storage::Compressed);
    std::vector<std::vector<uint8_t>> items, masks, sounds, melodies;
    for (uint32_t i = 0; i < 4; ++i) {
        // Alternating noise and text makes Smaller store some entries of each table raw and some
        // compressed.
        items.push_back(i % 2 ? Noise(1000 + i, 10 + i) : Text(20000 + i, i));
        c.items.push_back({TSCItemInfo{}, StoreBytes(items.back(), Storage::Smaller)});
        masks.push_back(i % 2 ? Text(300 + i, i) : Noise(300 + i, 20 + i));
        c.masks.push_back({TSCMaskInfo{}, StoreBytes(masks.back(), Storage::Smaller)});
        sounds.push_back(Noise(50 + i, 30 + i));
        c.sounds.push_back({TSCSoundInfo{}, StoreBytes(sounds.back(), Storage::Smaller)});
        melodies.push_back(i % 2 ? Text(7000 + i, i) : Noise(7000 + i, 40 + i));
        c.melodies.push_back({TSCMelodyInfo{}, StoreBytes(melodies.back(), Storage::Smaller)});
    }
    c.strings.Title = "Round trip";

    const std::vector<uint8_t> file = BuildPackageBytes(c, Noise(12345, 50));
    const Package p = ReadPackage(MemorySource(file));
    // The 12345 engine bytes come before the package.
    EXPECT_EQ(p.PackageStart, 12345);
    EXPECT_EQ(Extract(file, SectionEntry(p, Section::FlashControl)), flash);
    EXPECT_EQ(Extract(file, SectionEntry(p, Section::Preview)), preview);
    EXPECT_EQ(Extract(file, SectionEntry(p, Section::ConfigBanner)), config);
    EXPECT_EQ(Extract(file, SectionEntry(p, Section::ExitBanner)), banner);
    EXPECT_EQ(Extract(file, SectionEntry(p, Section::Logo)), logo);
    EXPECT_EQ(Extract(file, SectionEntry(p, Section::Background)), background);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Extract(file, ItemEntry(p, i)), items[i]) << i;
        EXPECT_EQ(Extract(file, MaskEntry(p, i)), masks[i]) << i;
        EXPECT_EQ(Extract(file, SoundEntry(p, i)), sounds[i]) << i;
        EXPECT_EQ(Extract(file, MelodyEntry(p, i)), melodies[i]) << i;
    }
    EXPECT_EQ(p.ItemInfos[1].StoredSize, 0);  // noise stays raw
    EXPECT_GT(p.ItemInfos[0].StoredSize, 0);
}

TEST(WritePackage, SectionsStoredTheWrongWayAreRefused) {
    PackageContent rawLogo;
    rawLogo.logo = StoreBytes(Noise(10, 1), Storage::Raw);
    EXPECT_THROW(LayOutPackage(rawLogo), PackageWriteError);
    PackageContent packedPreview;
    packedPreview.preview = StoreBytes(Noise(10, 1), Storage::Compressed);
    EXPECT_THROW(LayOutPackage(packedPreview), PackageWriteError);
    PackageContent noData;
    // A default StoredEntry carries no data and is refused.
    noData.items.push_back({TSCItemInfo{}, StoredEntry{}});
    EXPECT_THROW(LayOutPackage(noData), PackageWriteError);
}

TEST(WritePackage, ProgressReachesThePackageSizeAndSinkFailuresSurface) {
    PackageContent c;
    // 9 << 20 gives a 9 MiB raw item, big enough for several progress reports.
    c.items.push_back({TSCItemInfo{}, StoreBytes(Noise(9 << 20, 1), Storage::Raw)});
    uint64_t last = 0, total = 0, calls = 0;
    CountingSink counter;
    // Progress must never go back, and its last call must report the sink's byte count as both
    // written and total.
    WritePackage(c, counter, [&](uint64_t written, uint64_t all) {
        EXPECT_GE(written, last);
        last = written;
        total = all;
        ++calls;
    });
    EXPECT_EQ(last, counter.count());
    EXPECT_EQ(total, counter.count());
    EXPECT_GT(calls, 3u);  // the 9 MiB entry reports on its way

    class FullDisk final : public ByteSink {
    public:
        // This sink accepts 1 MiB in all and then reports failure; WritePackage must turn that
        // failure into PackageWriteError.
        bool Write(std::span<const uint8_t> bytes) override { return (left_ -= int64_t(bytes.size())) >= 0; }
    private:
        int64_t left_ = 1 << 20;
    } full;
    EXPECT_THROW(WritePackage(c, full), PackageWriteError);
}

}  // namespace
