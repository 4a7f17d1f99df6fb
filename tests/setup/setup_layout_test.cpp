/*
 * Tests the installer's byte layout and the tail reader that parses it. WriteInstaller writes a
 * program image, the saver file and the setup-data sections, then ends the file with a 920-byte
 * SetupRecord and a 10-byte marker. ReadSetupTail works from the end of the file to recover the
 * record, the mode and the byte ranges of each part, and it reports damage instead of trusting bad
 * sizes. WriteUninstaller copies the image, the setup data and the record with a new FileName, and
 * ends with the uninstaller marker. The tests check field offsets, truncation at field capacity,
 * exact sizes and that damaged tails never yield ranges beyond the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/package/le.h"
#include "common/setup/setup_record.h"
#include "common/setup/setup_tail.h"
#include "common/setup/setup_writer.h"

namespace {

using namespace setup;

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    // The cast wraps each value modulo 256; different seeds give different contents, so a
    // misplaced or swapped copy shows.
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 31 + seed);
    return bytes;
}

SetupRecord SampleRecord() {
    SetupRecord r;
    r.FileName = "Ocean Waves.scr";
    r.Title = "Ocean Waves";
    r.LinkText = "https://example.org/";
    r.MakeUninstallEntry = 1;
    r.MakeProgramsGroup = 1;
    r.MakeDesktopShortcut = 0;
    r.NeedsFlash = 0;
    r.BaseDirectory = "<Windows>\\";
    r.SubDirectory = "";
    return r;
}

// Writes the installer into a VectorSink and returns its bytes.
std::vector<uint8_t> MakeInstaller(const std::vector<uint8_t>& image, const std::vector<uint8_t>& saver,
                                   const SetupTexts& texts, SetupRecord record = SampleRecord()) {
    package::VectorSink out;
    WriteInstaller(package::MemorySource(image), package::MemorySource(saver), texts, std::move(record), out);
    return out.Take();
}

TEST(SetupRecord, FieldsSitAtTheirOffsetsAndRoundTrip) {
    SetupRecord r = SampleRecord();
    r.EmbeddedSize = 0x01020304;
    r.SetupDataSize = 7;
    r.ReadmeSize = 1;
    r.LicenceSize = 2;
    r.LanguageSize = 4;
    r.NeedsFlash = 1;
    r.SubDirectory = "Savers";
    const auto bytes = WriteSetupRecord(r);
    // The record is a fixed 920 bytes, whatever its text lengths.
    ASSERT_EQ(bytes.size(), 920u);
    EXPECT_EQ(package::LoadI32(bytes, 0), 0x01020304);
    // Text fields are read up to their terminator: FileName starts at 4, Title at 260 and LinkText
    // at 292.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4])), "Ocean Waves.scr");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[260])), "Ocean Waves");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[292])), "https://example.org/");
    EXPECT_EQ(bytes[394], 1);
    EXPECT_EQ(bytes[395], 1);
    EXPECT_EQ(bytes[396], 0);
    EXPECT_EQ(package::LoadI32(bytes, 400), 7);
    EXPECT_EQ(package::LoadI32(bytes, 404), 1);
    EXPECT_EQ(package::LoadI32(bytes, 408), 2);
    EXPECT_EQ(package::LoadI32(bytes, 412), 4);
    EXPECT_EQ(bytes[416], 1);
    // Each directory is a length byte followed by its text with no terminator, so the comparisons
    // use the explicit length.
    EXPECT_EQ(bytes[417], 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[418]), 10), "<Windows>\\");
    EXPECT_EQ(bytes[668], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[669]), 6), "Savers");
    EXPECT_EQ(ReadSetupRecord(bytes), r);
}

// Texts longer than their fields are cut at capacity: 256, 32, 102 and 250 characters.
TEST(SetupRecord, FullWidthTextsEndAtTheirCapacity) {
    SetupRecord r;
    r.FileName = std::string(300, 'f');
    r.Title = std::string(40, 't');
    r.LinkText = std::string(200, 'l');
    r.BaseDirectory = std::string(260, 'b');
    const SetupRecord back = ReadSetupRecord(WriteSetupRecord(r));
    EXPECT_EQ(back.FileName, std::string(256, 'f'));  // no terminator needed in a full field
    EXPECT_EQ(back.Title, std::string(32, 't'));
    EXPECT_EQ(back.LinkText, std::string(102, 'l'));
    EXPECT_EQ(back.BaseDirectory, std::string(250, 'b'));
}

// The shipped installer's figures: a 600,576-byte program image and a 1,808,666-byte saver file.
TEST(SetupLayout, TheShippedInstallersNumbers) {
    const auto image = Pattern(600576, 1);
    const auto saver = Pattern(1808666, 7);
    const auto installer = MakeInstaller(image, saver, {});
    // The total size is 600576 + 1808666 + 920 + 10 = 2410172, with no setup data.
    ASSERT_EQ(installer.size(), 2410172u);

    const SetupTail tail = ReadSetupTail(package::MemorySource(installer));
    ASSERT_TRUE(tail.ok()) << tail.damage;
    EXPECT_EQ(tail.mode, SetupMode::Installer);
    // EmbeddedSize covers the saver file, the record and the marker: 1808666 + 930 = 1809596.
    EXPECT_EQ(tail.record.EmbeddedSize, 1809596);
    EXPECT_EQ(tail.image.size, 600576u);
    EXPECT_EQ(tail.saverFile.offset, 600576u);
    EXPECT_EQ(tail.saverFile.size, 1808666u);
    // 600576 + 1808666 - 1 = 2409241.
    EXPECT_EQ(tail.saverFile.offset + tail.saverFile.size - 1, 2409241u);  // last byte of the saver file
    EXPECT_TRUE(std::equal(saver.begin(), saver.end(), installer.begin() + 600576));
    EXPECT_EQ(tail.setupData.size, 0u);

    package::VectorSink uninstaller;
    // The uninstaller records the installed saver's path in place of the original file name.
    ASSERT_TRUE(WriteUninstaller(package::MemorySource(installer), tail, "C:\\WINDOWS\\Ocean_Wa.scr", uninstaller));
    const auto& u = uninstaller.bytes();
    // The size is 600576 + 920 + 10 = 601506; the saver file is not copied.
    ASSERT_EQ(u.size(), 601506u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), u.begin()));
    // The last ten bytes are the uninstaller marker.
    EXPECT_EQ(std::string(u.end() - 10, u.end()), "QuenUninst");

    const SetupTail back = ReadSetupTail(package::MemorySource(u));
    ASSERT_TRUE(back.ok()) << back.damage;
    EXPECT_EQ(back.mode, SetupMode::Uninstaller);
    EXPECT_EQ(back.record.FileName, "C:\\WINDOWS\\Ocean_Wa.scr");
    SetupRecord expected = tail.record;
    expected.FileName = back.record.FileName;
    EXPECT_EQ(back.record, expected);  // every other field unchanged, EmbeddedSize included
}

TEST(SetupLayout, SetupDataSectionsLieBackToBackAndTravelIntoTheUninstaller) {
    const auto image = Pattern(1000, 3);
    const auto saver = Pattern(5000, 9);
    const std::string readme = "Read me\r\nplease", licence = "Licence", language = "Setup\r\nNext=Weiter\r\n";
    const auto installer = MakeInstaller(image, saver, {readme, licence, language});
    const SetupTail tail = ReadSetupTail(package::MemorySource(installer));
    ASSERT_TRUE(tail.ok()) << tail.damage;
    // Copies a byte range of a file into a string; the casts to long serve the iterator
    // arithmetic.
    auto text = [&](const std::vector<uint8_t>& file, ByteRange r) {
        return std::string(file.begin() + long(r.offset), file.begin() + long(r.offset + r.size));
    };
    EXPECT_EQ(text(installer, tail.readme), readme);
    EXPECT_EQ(text(installer, tail.licence), licence);
    EXPECT_EQ(text(installer, tail.language), language);
    EXPECT_EQ(tail.saverFile.size, saver.size());
    // SetupDataSize is the sum of the three section sizes.
    EXPECT_EQ(tail.record.SetupDataSize, int32_t(readme.size() + licence.size() + language.size()));

    package::VectorSink out;
    ASSERT_TRUE(WriteUninstaller(package::MemorySource(installer), tail, std::string(300, 'p'), out));
    const SetupTail back = ReadSetupTail(package::MemorySource(out.bytes()));
    ASSERT_TRUE(back.ok()) << back.damage;
    // A 300-character path comes back as 255 characters, one fewer than a full field written by
    // WriteSetupRecord holds.
    EXPECT_EQ(back.record.FileName, std::string(255, 'p'));
    EXPECT_EQ(text(out.bytes(), back.language), language);
    EXPECT_EQ(text(out.bytes(), back.readme), readme);
    EXPECT_EQ(back.image.size, image.size());
}

// The record starts 930 bytes before the end of the file (920 for the record plus the 10-byte
// marker); recordOffset is a field's offset inside the record.
void SetInt(std::vector<uint8_t>& file, size_t recordOffset, int32_t value) {
    package::StoreI32(file, file.size() - 930 + recordOffset, value);
}

// Every malformed tail is reported, none read outside the file.
TEST(SetupTail, MalformedTailsAreReportedNotTrusted) {
    // The setup data is a 6-byte readme, an empty licence and a 7-byte language section, 13 bytes
    // in all.
    const auto good = MakeInstaller(Pattern(2000, 1), Pattern(3000, 2), {"readme", "", "Setup\r\n"});
    struct Row {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool languageReadable;
    };
    // languageReadable tells whether the language range can still be used after a failure. Damage
    // to the marker or the embedded size leaves it usable; damage to the section sizes does not.
    const Row rows[] = {
        {"empty file", [](auto& f) { f.clear(); }, false},
        {"shorter than the record", [](auto& f) { f.erase(f.begin(), f.end() - 929); }, false},
        {"unknown marker", [](auto& f) { f.back() = 'y'; }, true},
        {"marker in lower case", [](auto& f) { std::memcpy(&f[f.size() - 10], "quendavrix", 10); }, true},
        {"negative readme size", [](auto& f) { SetInt(f, 404, -1); }, false},
        {"negative setup-data size", [](auto& f) { SetInt(f, 400, -7); }, false},
        {"sizes do not add up", [](auto& f) { SetInt(f, 412, 8); }, false},
        {"setup data larger than the file",
         [](auto& f) {
             // The sizes still add up, 0x7FFFFFE9 + 0 + 7 = 0x7FFFFFF0, but they far exceed the
             // file.
             SetInt(f, 400, 0x7FFFFFF0);
             SetInt(f, 404, 0x7FFFFFF0 - 7);
         },
         false},
        {"sizes overflowing 32 bits add up",
         [](auto& f) {
             // 0x7FFFFFFF + 0x7FFFFFFF + 2 is 2^32, which wraps to 0 in 32 bits and would match a
             // setup-data size of 0; the reader must still refuse it.
             SetInt(f, 404, 0x7FFFFFFF);
             SetInt(f, 408, 0x7FFFFFFF);
             SetInt(f, 412, 2);
             SetInt(f, 400, 0);
         },
         false},
        {"embedded size larger than the file", [](auto& f) { SetInt(f, 0, int32_t(f.size()) + 1); }, true},
        {"embedded size below the setup data", [](auto& f) { SetInt(f, 0, 930); }, true},
        {"negative embedded size", [](auto& f) { SetInt(f, 0, -1); }, true},
        {"folder length byte beyond its field", [](auto& f) { f[f.size() - 930 + 417] = 251; }, true},
    };
    for (const Row& row : rows) {
        auto file = good;
        row.damage(file);
        const SetupTail tail = ReadSetupTail(package::MemorySource(file));
        EXPECT_FALSE(tail.ok()) << row.name;
        EXPECT_EQ(tail.languageReadable, row.languageReadable) << row.name;
        if (tail.languageReadable) {
            // Whenever the language range is reported usable, it must end within the file.
            EXPECT_LE(tail.language.offset + tail.language.size, file.size()) << row.name;
        }
    }
}

TEST(SetupTail, UninstallerIgnoresItsEmbeddedSize) {
    auto file = Pattern(3000, 5);
    SetupRecord r = SampleRecord();
    // The bytes are built by hand, with no WriteInstaller, so the image is exactly the 3000 bytes
    // before the record.
    r.EmbeddedSize = -5;  // nothing reads it in an uninstaller
    const auto bytes = WriteSetupRecord(r);
    file.insert(file.end(), bytes.begin(), bytes.end());
    file.insert(file.end(), kUninstallerMarker.begin(), kUninstallerMarker.end());
    const SetupTail tail = ReadSetupTail(package::MemorySource(file));
    ASSERT_TRUE(tail.ok()) << tail.damage;
    EXPECT_EQ(tail.mode, SetupMode::Uninstaller);
    EXPECT_EQ(tail.image.size, 3000u);
}

}  // namespace
