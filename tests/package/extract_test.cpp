/*
 * Tests for pulling package entries back out. ExtractEntry reads one entry from a byte source into
 * a memory sink, inflating or copying it raw, and reports how many bytes it wrote and whether it
 * reached the recorded size. ExtractPackageData does the same from a file on disk into a
 * destination file, and honours a cancel flag. The tests check how it treats truncated, damaged
 * and cancelled input, and which file is left behind in each case. SanitizeExt and the temp-name
 * helpers decide which file names item extensions may produce inside the temporary folder.
 */
#include "common/package/extract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "common/package/file_io.h"
#include "common/package/temp_names.h"
#include "common/package/writer.h"
#include "common/package/zstream.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"

namespace {

using namespace package;
using test_support::Noise;
using test_support::Slurp;
using test_support::Spill;
using test_support::TempDir;
using test_support::Text;

// Compresses the bytes through a VectorSink. A failed DeflateAll is only recorded by EXPECT_TRUE,
// and whatever the sink holds is still returned.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes) {
    VectorSink sink;
    EXPECT_TRUE(DeflateAll(MemorySource(bytes), sink));
    return sink.Take();
}

TEST(ExtractEntry, CompressedAndRawEntriesComeOutWhole) {
    const std::vector<uint8_t> text = Text(300000, 1);
    // Three chunks plus 17 bytes, so the raw copy crosses several chunk boundaries and ends on a
    // partial chunk.
    const std::vector<uint8_t> noise = Noise(3 * kRawCopyChunk + 17, 2);  // several raw chunks
    // Thirty-three leading bytes put both entries at a nonzero offset.
    std::vector<uint8_t> file = Noise(33, 3);
    const std::vector<uint8_t> stream = Deflated(text);
    const EntryLocation compressed{int64_t(file.size()), int32_t(stream.size()), int32_t(text.size()), true};
    file.insert(file.end(), stream.begin(), stream.end());
    const EntryLocation raw{int64_t(file.size()), int32_t(noise.size()), int32_t(noise.size()), false};
    file.insert(file.end(), noise.begin(), noise.end());
    // One byte after the raw entry checks that extraction stops at the stored size rather than at
    // the end of the source.
    file.push_back(0xAB);

    VectorSink a, b;
    EXPECT_TRUE(ExtractEntry(MemorySource(file), compressed, a).complete);
    EXPECT_EQ(a.bytes(), text);
    EXPECT_TRUE(ExtractEntry(MemorySource(file), raw, b).complete);
    EXPECT_EQ(b.bytes(), noise);
}

TEST(ExtractEntry, StreamsThatInflateShortOrLongDeliverWhatFits) {
    const std::vector<uint8_t> text = Text(600, 4);
    const std::vector<uint8_t> stream = Deflated(text);
    const MemorySource source(stream);
    struct Row {
        const char* name;
        int32_t stored;
        int32_t size;
        std::vector<uint8_t> want;
        bool complete;
    };
    const std::vector<uint8_t> first100(text.begin(), text.begin() + 100);
    // With 600 bytes of text: recording 1000 delivers all 600 but is not complete; recording 100
    // delivers the first 100 and is complete; recording 0 delivers nothing and is complete.
    const Row rows[] = {
        {"stream ends before size", int32_t(stream.size()), 1000, text, false},
        {"size ends before the stream", int32_t(stream.size()), 100, first100, true},
        {"size 0", int32_t(stream.size()), 0, {}, true},
    };
    for (const Row& r : rows) {
        VectorSink sink;
        const ExtractResult got = ExtractEntry(source, {0, r.stored, r.size, true}, sink);
        EXPECT_EQ(sink.bytes(), r.want) << r.name;
        // The written count equals the number of bytes the sink received.
        EXPECT_EQ(got.written, r.want.size()) << r.name;
        EXPECT_EQ(got.complete, r.complete) << r.name;
    }

    // A stream cut in the middle delivers a prefix of the data.
    const std::vector<uint8_t> bigText = Noise(200000, 5);
    const std::vector<uint8_t> big = Deflated(bigText);
    VectorSink cut;
    // Only half the stored bytes are readable, so the inflater runs out of input. The output must
    // be a nonempty, strictly shorter prefix of the original.
    EXPECT_FALSE(ExtractEntry(MemorySource(big), {0, int32_t(big.size() / 2), int32_t(bigText.size()), true}, cut).complete);
    EXPECT_GT(cut.bytes().size(), 0u);
    EXPECT_LT(cut.bytes().size(), bigText.size());
    EXPECT_TRUE(std::equal(cut.bytes().begin(), cut.bytes().end(), bigText.begin()));

    // Damaged bytes stop the inflater without an error escaping.
    const std::vector<uint8_t> longText = Text(200000, 9);
    std::vector<uint8_t> damaged = Deflated(longText);
    // XOR-ing bytes 10 to 19 with 0x5A damages the stream near its start. The test only requires
    // an incomplete, shorter result and no exception.
    for (size_t i = 10; i < 20; ++i) damaged[i] ^= 0x5A;
    VectorSink broken;
    EXPECT_FALSE(ExtractEntry(MemorySource(damaged), {0, int32_t(damaged.size()), int32_t(longText.size()), true}, broken)
                     .complete);
    EXPECT_LT(broken.bytes().size(), longText.size());
}

TEST(ExtractPackageData, RawSizeZeroCopiesTheWholeSource) {
    TempDir dir;
    const std::vector<uint8_t> program = Noise(kRawCopyChunk + 1000, 6);
    Spill(dir.path() / "saver.scr", program);
    // Both sizes are zero, and the output equals the whole file from its first byte, so the offset
    // of 5000 is not applied. The file is one chunk plus 1000 bytes, so the copy takes two chunks.
    ExtractPackageData(dir.path() / "saver.scr", dir.path() / "out.bin", false, 5000, 0, 0);
    EXPECT_EQ(Slurp(dir.path() / "out.bin"), program);
}

TEST(ExtractPackageData, ItemsOfOneExtensionShareOneFile) {
    TempDir dir;
    PackageContent c;
    for (uint32_t seed : {7u, 8u}) {
        TSCItemInfo info;
        info.Ext = ".jpg";
        // Seeds 7 and 8 give texts of 1007 and 1008 bytes. Both items map to the same temp name,
        // so the second extraction overwrites the first.
        c.items.push_back({info, StoreBytes(Text(1000 + seed, seed), Storage::Smaller)});
    }
    const std::filesystem::path scr = dir.path() / "Ocean Waves.scr";
    Spill(scr, BuildPackageBytes(c, Noise(100, 9)));
    const auto in = InputFile::Open(scr);
    ASSERT_TRUE(in);
    const Package p = ReadPackage(*in);

    const std::filesystem::path temp = dir.path() / "temp";
    std::filesystem::create_directory(temp);
    for (size_t i = 0; i < 2; ++i) {
        // For ".jpg" this resolves to temp/SSIMG.jpg, as the check below reads.
        ExtractPackageData(scr, TempFilePath(temp, ItemFileName(p.ItemInfos[i].Ext)), ItemEntry(p, i));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(Slurp(temp / "SSIMG.jpg"), Text(1008, 8));
}

TEST(ExtractPackageData, HostileExtensionStaysInTheTemporaryFolder) {
    TempDir dir;
    const std::filesystem::path temp = dir.path() / "a" / "temp";
    std::filesystem::create_directories(temp);
    PackageContent c;
    // These sanitise to "", "", "", ".j" and "" in turn. Four items therefore collapse into SSIMG
    // and one becomes SSIMG.j.
    for (const char* ext : {"/../x", "\\..\\x", "..", ".j/..", "."}) {
        TSCItemInfo info;
        info.Ext = ext;
        c.items.push_back({info, StoreBytes(Text(50, 1), Storage::Compressed)});
    }
    const std::filesystem::path scr = dir.path() / "s.scr";
    Spill(scr, BuildPackageBytes(c));
    const Package p = ReadPackage(*InputFile::Open(scr));
    for (size_t i = 0; i < p.ItemInfos.size(); ++i) {
        ExtractPackageData(scr, TempFilePath(temp, ItemFileName(p.ItemInfos[i].Ext)), ItemEntry(p, i));
    }
    std::vector<std::string> inTemp;
    for (const auto& e : std::filesystem::directory_iterator(temp)) inTemp.push_back(e.path().filename().string());
    std::sort(inTemp.begin(), inTemp.end());
    EXPECT_EQ(inTemp, (std::vector<std::string>{"SSIMG", "SSIMG.j"}));
    // Nothing appeared beside the temporary folder or above it.
    size_t outside = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
        // Counts every entry under the test directory whose parent is not the temporary folder.
        if (e.path().parent_path() != temp) ++outside;
    }
    EXPECT_EQ(outside, 3u);  // a/, a/temp/ and s.scr
}

TEST(ExtractPackageData, MissingCompressedDataLeavesThePreviousFile) {
    TempDir dir;
    Spill(dir.path() / "short.scr", Noise(100, 1));
    Spill(dir.path() / "SSLG.png", {1, 2, 3});
    // Offset 50 plus 51 stored bytes reaches one byte past the 100-byte source, so the existing
    // destination keeps its contents. The second call names a source that does not exist, and no
    // output file is created.
    ExtractPackageData(dir.path() / "short.scr", dir.path() / "SSLG.png", true, 50, 51, 1000);
    EXPECT_EQ(Slurp(dir.path() / "SSLG.png"), (std::vector<uint8_t>{1, 2, 3}));
    ExtractPackageData(dir.path() / "missing.scr", dir.path() / "out", false, 0, 10, 10);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
}

// An extraction for an item that is no longer wanted stops: a raw entry leaves a short file (its
// owner removes it), a compressed one leaves the previous file as it was; without the request
// both come out whole.
TEST(ExtractPackageData, StopsWhenCancelled) {
    TempDir dir;
    // Three chunks long, so a raw copy stopped early leaves a file strictly shorter than the text.
    const std::vector<uint8_t> text = Text(3 * kRawCopyChunk, 6);
    std::vector<uint8_t> stream = Deflated(text);
    Spill(dir.path() / "raw.scr", text);
    Spill(dir.path() / "deflated.scr", stream);
    const auto raw = dir.path() / "SSIMG.avi", deflated = dir.path() / "SSIMG2.avi";
    Spill(deflated, {7, 7, 7});
    // A flag reading true stops the extraction; one reading false lets it run to the end.
    const std::atomic<bool> cancelled{true}, wanted{false};
    ExtractPackageData(dir.path() / "raw.scr", raw, EntryLocation{0, int32_t(text.size()), int32_t(text.size()), false},
                       &cancelled);
    EXPECT_LT(Slurp(raw).size(), text.size());
    ExtractPackageData(dir.path() / "deflated.scr", deflated,
                       EntryLocation{0, int32_t(stream.size()), int32_t(text.size()), true}, &cancelled);
    EXPECT_EQ(Slurp(deflated), (std::vector<uint8_t>{7, 7, 7}));

    ExtractPackageData(dir.path() / "raw.scr", raw, EntryLocation{0, int32_t(text.size()), int32_t(text.size()), false},
                       &wanted);
    EXPECT_EQ(Slurp(raw), text);
    ExtractPackageData(dir.path() / "deflated.scr", deflated,
                       EntryLocation{0, int32_t(stream.size()), int32_t(text.size()), true}, &wanted);
    EXPECT_EQ(Slurp(deflated), text);
}

TEST(ExtractPackageData, DamagedStreamLeavesThePreviousFileAndAShortOneWritesWhatItDelivered) {
    TempDir dir;
    const std::vector<uint8_t> text = Text(200000, 5);
    std::vector<uint8_t> stream = Deflated(text);
    std::vector<uint8_t> damaged = stream;
    // Sixty-four bytes in the middle of the stream are flipped, so inflation fails partway
    // through.
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] ^= 0x5A;
    Spill(dir.path() / "good.scr", stream);
    Spill(dir.path() / "bad.scr", damaged);
    const auto dest = dir.path() / "SSIMG.jpg";

    Spill(dest, {7, 7, 7});
    // Even though part of the stream inflated before the damage, the destination keeps its
    // previous three bytes.
    ExtractPackageData(dir.path() / "bad.scr", dest, true, 0, int32_t(damaged.size()), int32_t(text.size()));
    EXPECT_EQ(Slurp(dest), (std::vector<uint8_t>{7, 7, 7}));
    // Cut short: the stored bytes end before the stream does.
    ExtractPackageData(dir.path() / "good.scr", dest, true, 0, int32_t(stream.size() / 2), int32_t(text.size()));
    EXPECT_EQ(Slurp(dest), (std::vector<uint8_t>{7, 7, 7}));

    // A whole stream that inflates to less than the recorded size: the file holds what it gave.
    ExtractPackageData(dir.path() / "good.scr", dest, true, 0, int32_t(stream.size()), int32_t(text.size() + 999));
    EXPECT_EQ(Slurp(dest), text);
    // And one recorded shorter than it inflates: cut at the recorded size.
    ExtractPackageData(dir.path() / "good.scr", dest, true, 0, int32_t(stream.size()), 1000);
    EXPECT_EQ(Slurp(dest), std::vector<uint8_t>(text.begin(), text.begin() + 1000));
    // No file of the work in progress stays behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    // Counts good.scr, bad.scr and SSIMG.jpg only, so no intermediate file remains in the folder.
    EXPECT_EQ(files, 3u);
}

TEST(SanitizeExt, KeepsADotAndTheLettersAndDigitsAfterIt) {
    const std::pair<std::string_view, std::string_view> rows[] = {
        {".jpg", ".jpg"},     {".JPEG", ".JPEG"},   {".mp3", ".mp3"},  {".m4v2", ".m4v2"},
        {"", ""},             {".", ""},            {"jpg", ""},       {"/../x", ""},
        {"\\..\\x", ""},      {"..", ""},           {".j/..", ".j"},   {".a:b", ".a"},
        {".jp g", ".jp"},     {".\xe9t\xe9", ""},   {std::string_view(".g\0if", 5), ".g"},
    };
    // Keeps a leading dot and the ASCII letters and digits after it, stopping at the first other
    // character. Examples: ".a:b" gives ".a", and the embedded NUL cuts ".g\0if" to ".g". Without
    // a leading dot, or with a non-alphanumeric first character after it as in ".\xe9t\xe9", the
    // result is empty.
    for (const auto& [in, want] : rows) EXPECT_EQ(SanitizeExt(in), want) << in;
}

TEST(TempNames, MaskKindPicksTheExtensionAndPackageExtensionsAreSanitised) {
    EXPECT_EQ(MaskFileName(0), "SSMASK.bmp");
    EXPECT_EQ(MaskFileName(1), "SSMASK.png");
    EXPECT_EQ(MaskFileName(2), "SSMASK.gif");
    // Kind 0 gives bmp and 1 gives png. Kind 2 and kind 255 both give gif.
    EXPECT_EQ(MaskFileName(255), "SSMASK.gif");
    // The extension is sanitised before it is appended. ".jpg/../" keeps ".jpg", and "\\..\\evil"
    // keeps nothing, so the sound name has no extension.
    EXPECT_EQ(WallpaperFileName(".jpg/../"), "SSWIMG.jpg");
    EXPECT_EQ(SoundFileName("\\..\\evil"), "SSESND");
}

TEST(TempNames, MelodyAndEnterSoundOfOneExtensionNeverShareAFile) {
    // Windows file names ignore case: the two must differ in more than case.
    auto upper = [](std::string s) {
        // The cast to unsigned char keeps std::toupper defined for chars with negative values.
        for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    for (const char* ext : {".wav", ".mid", ".mp3", ".wma"})
        EXPECT_NE(upper(MelodyFileName(ext)), upper(SoundFileName(ext))) << ext;
}

}  // namespace
