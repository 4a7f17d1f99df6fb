/*
 * Tests for ReadPackage and its separate steps. Each test builds a package in memory with
 * BuildPackageBytes, usually after leading engine bytes of noise, and reads it back through
 * MemorySource. The layout test checks trailer sizes and offsets against hand-computed numbers.
 * The round-trip test checks that every string and record table comes back. The damage test breaks
 * a valid sample file in many ways and requires each break to fail with a PackageError.
 * PatchRecord and some damage lambdas first read the intact file to find where a section or field
 * lies, so they only work on a readable package.
 */
#include "common/package/reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/package/writer.h"
#include "fixtures.h"
#include "tests/support/test_bytes.h"

namespace {

using namespace package;
using test_support::Noise;
using fixtures::PatchTrailer;
using test_support::Text;

// Every test reads through this helper, so the file is one vector and the package sits at its end,
// after whatever engine bytes precede it.
Package Read(const std::vector<uint8_t>& file) { return ReadPackage(MemorySource(file)); }

TEST(ReadPackage, TenItemsAfterAPreviewLandWhereTheLayoutSays) {
    PackageContent c;
    std::vector<uint8_t> preview = Noise(68150, 1);
    // The first two bytes get the bitmap-file signature and the rest stays noise; the preview is
    // stored raw, so its size is exactly 68150.
    preview[0] = 'B';
    preview[1] = 'M';
    c.preview = StoreBytes(preview, Storage::Raw);
    // 1168704 - 10 * 840 = 1160304 bytes of item data.
    for (int i = 0; i < 10; ++i) {
        TSCItemInfo info;
        info.Ext = ".jpg";
        // Nine items of 116030 bytes and one of 116034 sum to 1160304, the item data worked out
        // above, so the items section is exactly 1168704 bytes.
        c.items.push_back({info, StoreBytes(Noise(i == 9 ? 116034 : 116030, 10 + i), Storage::Raw)});
    }
    c.strings.Title = std::string(100, 't');
    c.strings.AboutText = std::string(54, 'a');  // 36 + 154 = a 190-byte string block
    const std::vector<uint8_t> engine = Noise(4096, 2);
    const std::vector<uint8_t> file = BuildPackageBytes(c, engine);

    const Package p = Read(file);
    // PackageSize = 68150 preview + 1168704 items + 190 strings + 230 trailer bytes = 1237274; the
    // same 230 is what the empty-package test leaves after its 36 string bytes.
    EXPECT_EQ(p.Trailer.PackageSize, 1237274);
    EXPECT_EQ(p.Trailer.ItemsSectionSize, 1168704);
    EXPECT_EQ(p.Trailer.StringsSectionSize, 190);
    // The 4096 engine bytes come first, so PackageStart equals the file size minus PackageSize.
    EXPECT_EQ(p.PackageStart, 4096);
    EXPECT_EQ(int64_t(file.size()), 4096 + 1237274);
    // Strings follow preview and items: 68150 + 1168704 = 1236854 bytes from the package start.
    EXPECT_EQ(p.SectionStart(Section::Strings) - p.PackageStart, 1236854);
    ASSERT_EQ(p.ItemInfos.size(), 10u);
    // Item offsets count from the package start: 68150 preview bytes plus the 10 × 840-byte record
    // table give 76550, and each later item follows the previous one's bytes.
    EXPECT_EQ(p.ItemInfos[0].Offset, 76550);
    EXPECT_EQ(p.ItemInfos[1].Offset, 76550 + 116030);
    EXPECT_EQ(p.ItemInfos[9].Size, 116034);
    // A raw item shows as StoredSize 0, with Size holding its byte count.
    EXPECT_EQ(p.ItemInfos[9].StoredSize, 0);
    EXPECT_EQ(p.Strings.Title, c.strings.Title);
}

TEST(ReadPackage, EmptyPackageIs266BytesAndReads) {
    // With no content and no engine bytes, the file is the 230-byte trailer plus 18 empty strings
    // of two length bytes each: 230 + 36 = 266.
    const std::vector<uint8_t> file = BuildPackageBytes(PackageContent{});
    ASSERT_EQ(file.size(), 266u);
    const Package p = Read(file);
    EXPECT_EQ(p.Trailer.PackageSize, 266);
    EXPECT_EQ(p.PackageStart, 0);
    EXPECT_TRUE(p.ItemInfos.empty());
    EXPECT_TRUE(p.MelodyInfos.empty());
    EXPECT_EQ(p.Strings, TSCVarSizeInfo{});
}

TEST(ReadPackage, AllEighteenStringsAndEveryTableComeBack) {
    PackageContent c;
    const auto slots = StringSlots(c.strings);
    // Every third slot, starting with the first, stays empty, and the others get i × 7 copies of
    // one letter (slot 4 gets 28 'E's), so empty and filled strings are checked in many positions.
    for (size_t i = 0; i < slots.size(); ++i) *slots[i] = i % 3 == 0 ? "" : std::string(i * 7, char('A' + i));
    c.trailer.Seconds = 12;
    c.trailer.ExitESC = 1;
    c.trailer.LogoExt = ".png";
    c.logo = StoreBytes(Text(500, 1), Storage::Compressed);
    TSCItemInfo item;
    item.Caption = "two\r\nlines";
    item.MaskIndex = 0;
    item.EnterSoundIndex = 0;
    // MaskIndex and EnterSoundIndex 0 refer to the single mask and sound added below; the reader
    // rejects indices with no entry behind them.
    c.items.push_back({item, StoreBytes(Text(3000, 2), Storage::Smaller)});
    TSCMaskInfo mask;
    mask.Kind = 1;
    c.masks.push_back({mask, StoreBytes(Noise(300, 3), Storage::Smaller)});
    TSCSoundInfo sound;
    sound.Ext = ".wav";
    c.sounds.push_back({sound, StoreBytes(Noise(40, 4), Storage::Raw)});
    TSCMelodyInfo melody;
    melody.Ext = ".mp3";
    c.melodies.push_back({melody, StoreBytes(Text(900, 5), Storage::Compressed)});

    const Package p = Read(BuildPackageBytes(c, Noise(77, 6)));
    EXPECT_EQ(p.Strings, c.strings);
    EXPECT_EQ(p.Trailer.Seconds, 12);
    EXPECT_EQ(p.Trailer.ExitESC, 1);
    EXPECT_EQ(p.Trailer.LogoExt, ".png");
    ASSERT_EQ(p.ItemInfos.size(), 1u);
    EXPECT_EQ(p.ItemInfos[0].Caption, "two\r\nlines");
    EXPECT_GT(p.ItemInfos[0].StoredSize, 0);
    ASSERT_EQ(p.MaskInfos.size(), 1u);
    EXPECT_EQ(p.MaskInfos[0].Kind, 1);
    EXPECT_EQ(p.MaskInfos[0].StoredSize, 0);  // noise does not compress
    ASSERT_EQ(p.SoundInfos.size(), 1u);
    EXPECT_EQ(p.SoundInfos[0].Ext, ".wav");
    ASSERT_EQ(p.MelodyInfos.size(), 1u);
    // With one melody the table is a single record, so the melody's data starts kSize bytes into
    // the section.
    EXPECT_EQ(p.MelodyInfos[0].Offset, int32_t(TSCMelodyInfo::kSize));  // counted from its own section
}

// A package with something in every table, after a small engine image.
std::vector<uint8_t> SamplePackage() {
    PackageContent c;
    c.strings.Title = "Sample";
    c.preview = StoreBytes(Noise(500, 1), Storage::Raw);
    c.exitBanner = StoreBytes(Text(700, 2), Storage::Compressed);
    TSCItemInfo item;
    // Item 0 points at mask 0 and sound 0, which the damage cases retarget; item 1 keeps the
    // default indices.
    item.MaskIndex = 0;
    item.EnterSoundIndex = 0;
    c.items.push_back({item, StoreBytes(Text(2000, 3), Storage::Smaller)});
    c.items.push_back({TSCItemInfo{}, StoreBytes(Noise(800, 4), Storage::Smaller)});
    c.masks.push_back({TSCMaskInfo{}, StoreBytes(Text(100, 5), Storage::Smaller)});
    c.sounds.push_back({TSCSoundInfo{}, StoreBytes(Noise(60, 6), Storage::Raw)});
    c.melodies.push_back({TSCMelodyInfo{}, StoreBytes(Noise(90, 7), Storage::Raw)});
    return BuildPackageBytes(c, Noise(1000, 8));
}

// Writes a numeric field of record `index` of a record table.
template <class Record>
void PatchRecord(std::vector<uint8_t>& file, Section section, size_t index, std::string_view field, int32_t value) {
    // Reads the intact file to locate the section, so a second patch in a row only works while the
    // first one leaves the file readable.
    const Package p = Read(file);
    const int64_t at = p.SectionStart(section) + int64_t(index * Record::kSize);
    for (const auto& f : FieldsOf<Record>()) {
        if (f.name == field) {
            StoreI32(std::span(file).subspan(size_t(at)), f.offset, value);
            return;
        }
    }
    // An unknown field name fails the test instead of leaving the file silently unchanged.
    FAIL() << "no field " << field;
}

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
};

// Each entry breaks a copy of SamplePackage in one way; the trailer sits in the last bytes of the
// file, so cuts, appends and edits near the end all hit it.
const Damage kDamages[] = {
    {"empty file", [](auto& f) { f.clear(); }},
    {"229 bytes", [](auto& f) { f.erase(f.begin(), f.end() - 229); }},
    {"last byte cut", [](auto& f) { f.pop_back(); }},
    {"front cut into the package", [](auto& f) { f.erase(f.begin(), f.begin() + 1500); }},
    {"magic in other case", [](auto& f) { f[f.size() - 10] = 'q'; }},
    {"one byte after the magic", [](auto& f) { f.push_back(0); }},
    {"the magic twice", [](auto& f) { f.insert(f.end(), f.end() - 10, f.end()); }},
    {"negative ItemCount", [](auto& f) { PatchTrailer(f, "ItemCount", -1); }},
    {"huge ItemCount", [](auto& f) { PatchTrailer(f, "ItemCount", 0x7FFFFFFF); }},
    {"ItemCount one too many", [](auto& f) { PatchTrailer(f, "ItemCount", 3); }},
    {"huge MelodyCount", [](auto& f) { PatchTrailer(f, "MelodyCount", 0x40000000); }},
    {"negative MaskCount", [](auto& f) { PatchTrailer(f, "MaskCount", -7); }},
    {"huge EnterSoundCount", [](auto& f) { PatchTrailer(f, "EnterSoundCount", 0x10000000); }},
    {"PackageSize past the file", [](auto& f) { PatchTrailer(f, "PackageSize", int64_t(f.size()) + 1); }},
    {"PackageSize below the trailer", [](auto& f) { PatchTrailer(f, "PackageSize", 229); }},
    {"negative PackageSize", [](auto& f) { PatchTrailer(f, "PackageSize", -266); }},
    {"negative section, same sum",
     [](auto& f) {
         // FlashControlSize 0 → -5 and PreviewSize 500 → 505 keep the sum of the sections
         // unchanged, so only a check on the sign of each size catches this.
         PatchTrailer(f, "FlashControlSize", -5);
         PatchTrailer(f, "PreviewSize", 505);
     }},
    {"sections do not add up", [](auto& f) { PatchTrailer(f, "StringsSectionSize", 1000); }},
    {"negative inflated size", [](auto& f) { PatchTrailer(f, "ExitBannerSize", -1); }},
    {"item offset past the end",
     [](auto& f) { PatchRecord<TSCItemInfo>(f, Section::Items, 1, "Offset", 0x7FFFFF00); }},
    {"item negative offset", [](auto& f) { PatchRecord<TSCItemInfo>(f, Section::Items, 0, "Offset", -4); }},
    {"item stored size into the trailer",
     [](auto& f) {
         // StoredSize is set so that item 0's data, counted from its offset, runs one byte past
         // the trailer start.
         const Package p = Read(f);
         PatchRecord<TSCItemInfo>(f, Section::Items, 0, "StoredSize",
                                  int32_t(p.TrailerStart() - p.PackageStart - p.ItemInfos[0].Offset + 1));
     }},
    {"raw item size past the end", [](auto& f) { PatchRecord<TSCItemInfo>(f, Section::Items, 1, "Size", 1 << 30); }},
    {"negative item size", [](auto& f) { PatchRecord<TSCItemInfo>(f, Section::Items, 1, "Size", -800); }},
    {"item names a mask that is not there",
     [](auto& f) { PatchRecord<TSCItemInfo>(f, Section::Items, 0, "MaskIndex", 1); }},
    {"item names sound -2", [](auto& f) { PatchRecord<TSCItemInfo>(f, Section::Items, 0, "EnterSoundIndex", -2); }},
    {"mask offset past the end",
     [](auto& f) { PatchRecord<TSCMaskInfo>(f, Section::Masks, 0, "Offset", 0x7FFFFFFF); }},
    {"sound stored size negative",
     [](auto& f) { PatchRecord<TSCSoundInfo>(f, Section::EnterSounds, 0, "StoredSize", -1); }},
    {"melody offset past the end",
     [](auto& f) { PatchRecord<TSCMelodyInfo>(f, Section::Melodies, 0, "Offset", 1 << 20); }},
    {"title runs into the trailer",
     [](auto& f) {
         const Package p = Read(f);
         // A title length of 0xFFFF runs far past the block, which holds only "Sample" and 17
         // empty strings.
         StoreU16(f, size_t(p.SectionStart(Section::Strings)), 0xFFFF);
     }},
    {"title one byte into the trailer",
     [](auto& f) {
         const Package p = Read(f);
         // The block is 2 + 6 + 17 × 2 = 42 bytes; a title length of 41 makes the title end at
         // byte 43, one past the block.
         StoreU16(f, size_t(p.SectionStart(Section::Strings)), uint16_t(6 + 17 * 2 + 1));
     }},
};

// Each damage gets a fresh copy of the good file; acceptance, an empty message or any exception
// other than PackageError fails the test.
TEST(ReadPackage, DamagedPackagesFailCleanly) {
    const std::vector<uint8_t> good = SamplePackage();
    ASSERT_NO_THROW(Read(good));
    for (const Damage& d : kDamages) {
        std::vector<uint8_t> file = good;
        d.apply(file);
        try {
            Read(file);
            ADD_FAILURE() << d.name << ": accepted";
        } catch (const PackageError& e) {
            EXPECT_STRNE(e.what(), "") << d.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << d.name << ": " << e.what() << " is not a PackageError";
        }
    }
}

// Item 0 now names mask 99, yet ReadTrailer and ReadStrings succeed because they read no record
// tables; ReadRecordTables, run afterwards on the same Package, is where the index check throws.
TEST(ReadPackage, ConfigurationStepsNeedOnlyTrailerAndStrings) {
    std::vector<uint8_t> file = SamplePackage();
    PatchRecord<TSCItemInfo>(file, Section::Items, 0, "MaskIndex", 99);
    const MemorySource source(file);
    Package p = ReadTrailer(source);
    ReadStrings(source, p);
    EXPECT_EQ(p.Strings.Title, "Sample");
    EXPECT_TRUE(p.ItemInfos.empty());
    EXPECT_THROW(ReadRecordTables(source, p), PackageError);
}

}  // namespace
