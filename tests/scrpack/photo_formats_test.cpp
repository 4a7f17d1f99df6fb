// A phone's photo folder (HEIC, AVIF, WebP still and animated, JPEG XL) through `scrpack init` and
// `scrpack build`: every file is matched, converted into a format the saver's own decoders show,
// at its size and close to its colours, and a file scrpack cannot take is named with the reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "common/package/reader.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/png_encoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/pixel_difference.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"

namespace {

using test_support::Quote;
using test_support::Ran;
using test_support::RunCommand;
using test_support::Scrpack;

// Left half orange, right half teal; with `alpha`, the right half's lower half is transparent.
gfx::Bitmap32 Source(int width, int height, bool alpha) {
    gfx::Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At 80 wide, columns 0..39 are orange and 40..79 are teal.
            b.at(x, y) = x < width / 2 ? gfx::MakePixel(255, 230, 120, 30) : gfx::MakePixel(255, 30, 150, 160);
            // All four channels become zero, so a kept transparency reads back as exactly 0
            // (checked in the build test).
            if (alpha && x >= width / 2 && y >= height / 2) b.at(x, y) = 0;
        }
    }
    return b;
}

// One photo made for the fixture, with `storedExt` being the extension the build must give it: PNG
// for the transparent sticker, JPEG for the rest.
struct PhoneFile {
    const char* name;
    const char* command;  // {in} is a PNG of Source(w, h, alpha), {out} the file
    bool alpha;
    const char* storedExt;
};

// The file name's extension is what init's patterns and the build's converters go by. Each command
// turns a PNG of Source into that format with an external tool.
const PhoneFile kFiles[] = {
    {"IMG_0001.heic", "heif-enc -q 90 -o {out} {in}", false, ".jpg"},
    {"IMG_0002.avif", "convert {in} -quality 90 {out}", false, ".jpg"},
    {"IMG_0003.webp", "cwebp -quiet -q 95 {in} -o {out}", false, ".jpg"},
    {"sticker.webp", "cwebp -quiet -lossless -exact {in} -o {out}", true, ".png"},
    {"IMG_0004.jxl", "cjxl -q 90 {in} {out}", false, ".jpg"},
};
constexpr int kWidth = 80, kHeight = 60;

std::string Replace(std::string text, const std::string& key, const std::string& value) {
    // Every occurrence of `key` is replaced, not only the first.
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    return text;
}

class PhonePhotos : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "phone");
        test_support::Spill(dir_ / "saver.exe", test_support::Noise(1000, 1));
        for (const PhoneFile& f : kFiles) {
            const std::filesystem::path png = dir_ / (std::string(f.name) + ".png");
            test_support::Spill(png, gfx::codec::EncodePng(Source(kWidth, kHeight, f.alpha), gfx::codec::PngChannels::kRgba));
            // {in} is filled first and then {out}, both quoted for the shell.
            const std::string command = Replace(Replace(f.command, "{in}", Quote(png)), "{out}", Quote(dir_ / "phone" / f.name));
            const Ran r = RunCommand(command);
            ASSERT_EQ(r.status, 0) << command << "\n" << r.output;
            // The intermediate PNG sits outside phone/, and it is removed once the photo exists.
            std::filesystem::remove(png);
        }
        // Two frames, red for 0.3 s and blue for 0.5 s.
        for (const auto& [name, colour] : {std::pair{"f1.png", gfx::MakePixel(255, 250, 0, 0)}, {"f2.png", gfx::MakePixel(255, 0, 0, 250)}}) {
            test_support::Spill(dir_ / name, gfx::codec::EncodePng(gfx::Bitmap32(40, 30, colour), gfx::codec::PngChannels::kRgb));
        }
        // `-d` gives each following frame's duration in milliseconds, and `-loop 0` means endless
        // looping.
        const Ran anim = RunCommand("img2webp -loop 0 -lossless -d 300 " + Quote(dir_ / "f1.png") + " -d 500 " +
                                    Quote(dir_ / "f2.png") + " -o " + Quote(dir_ / "phone" / "IMG_0005.webp"));
        ASSERT_EQ(anim.status, 0) << anim.output;
        // This gives init one file it must pass over and name.
        test_support::SpillText(dir_ / "phone" / "notes.txt", "not a picture");
    }

    Ran Build(const std::string& manifest, const std::string& options = "") {
        test_support::SpillText(dir_ / "show.toml", manifest);
        return Scrpack("build " + options + " " + Quote(dir_ / "show.toml") + " -o " + Quote(scr()) + " --engine " +
                       Quote(dir_ / "saver.exe"));
    }
    std::filesystem::path scr() const { return dir_ / "show.scr"; }

    test_support::TempDir dir_{"phone-photos"};
};

TEST_F(PhonePhotos, InitMatchesEveryPhotoAndNamesTheFileItPassesOver) {
    const Ran r = Scrpack("init " + Quote(dir_ / "phone") + " -o " + Quote(dir_ / "screensaver.toml"));
    ASSERT_EQ(r.status, 0) << r.output;
    // The note has to name the file and the reason, while the run still succeeds.
    EXPECT_NE(r.output.find("note: passed over notes.txt: not a picture, GIF, video or melody scrpack takes"), std::string::npos)
        << r.output;
    const std::vector<uint8_t> text = test_support::Slurp(dir_ / "screensaver.toml");
    const std::string manifest(text.begin(), text.end());
    // init writes one recursive pattern per extension found, relative to the manifest's folder.
    for (const char* pattern : {"\"phone/**/*.avif\"", "\"phone/**/*.heic\"", "\"phone/**/*.jxl\"", "\"phone/**/*.webp\""}) {
        EXPECT_NE(manifest.find(pattern), std::string::npos) << pattern << "\n" << manifest;
    }
    const Ran built = Scrpack("build " + Quote(dir_ / "screensaver.toml") + " -o " + Quote(scr()) + " --engine " +
                              Quote(dir_ / "saver.exe"));
    ASSERT_EQ(built.status, 0) << built.output;
    // All six pictures are converted, the five of kFiles and the animated WebP, and none is stored
    // as it came.
    EXPECT_NE(built.output.find("6 items of which 6 converted"), std::string::npos) << built.output;
}

TEST_F(PhonePhotos, BuildStoresEachAsAPictureTheSaverDecodes) {
    // --no-check skips only the check: the photos must be converted all the same.
    for (const char* options : {"", "--no-check"}) {
        SCOPED_TRACE(options);
        const Ran r = Build(R"([saver]
title = "Phone"
[[items]]
files = ["phone/*.heic", "phone/*.avif", "phone/*.webp", "phone/*.jxl"]
)", options);
        ASSERT_EQ(r.status, 0) << r.output;
        const auto in = package::InputFile::Open(scr());
        ASSERT_TRUE(in);
        const package::Package p = package::ReadPackage(*in);
        ASSERT_EQ(p.ItemInfos.size(), 6u);
        // The files of every pattern, by name.
        const std::vector<std::string> order = {"IMG_0001.heic", "IMG_0002.avif", "IMG_0003.webp", "IMG_0004.jxl", "IMG_0005.webp",
                                                "sticker.webp"};
        for (size_t i = 0; i < order.size(); ++i) {
            package::VectorSink sink;
            ASSERT_TRUE(package::ExtractEntry(*in, package::ItemEntry(p, i), sink).complete);
            const gfx::codec::DecodeResult d = gfx::codec::DecodePicture(sink.bytes(), p.ItemInfos[i].Ext);
            ASSERT_TRUE(d) << order[i] << ": " << d.error();
            // The animation becomes a GIF item, and its decode is the 40 x 30 first frame, so the
            // centre (20, 15) is red.
            if (order[i] == "IMG_0005.webp") {
                EXPECT_EQ(p.ItemInfos[i].Ext, ".gif");
                EXPECT_EQ(d->bitmap.width(), 40);
                EXPECT_GT(gfx::RedOf(d->bitmap.at(20, 15)), 200);  // the first frame
                continue;
            }
            // Every name in `order` except IMG_0005.webp appears in kFiles, so this search finds a
            // match and the dereference has something to point at.
            const PhoneFile& f = *std::find_if(std::begin(kFiles), std::end(kFiles),
                                               [&](const PhoneFile& k) { return k.name == order[i]; });
            EXPECT_EQ(p.ItemInfos[i].Ext, f.storedExt) << f.name;
            ASSERT_EQ(d->bitmap.width(), kWidth) << f.name;
            ASSERT_EQ(d->bitmap.height(), kHeight) << f.name;
            // Each value MeanDifference returns between the source and the decode must be at most
            // 6, which allows lossy encoding but not a wrong colour or a shift.
            for (const double diff : test_support::MeanDifference(Source(kWidth, kHeight, f.alpha), d->bitmap)) EXPECT_LE(diff, 6.0) << f.name;
            if (f.alpha) {
                // (75, 55) lies in the transparent lower-right quarter.
                EXPECT_EQ(d->bitmap.at(kWidth - 5, kHeight - 5), 0u) << f.name;
            }
        }
    }
}

TEST_F(PhonePhotos, FitReducesPhotosAndAnimationsAlike) {
    // The top-level fit of 40 x 40 takes the 80 x 60 photo to 40 x 30. The item's own 20 x 20
    // overrides it for the 40 x 30 animation, giving 20 x 15, so the aspect ratio is kept in both.
    const Ran r = Build(R"([saver]
title = "Phone"
fit = "40x40"
[[item]]
file = "phone/IMG_0001.heic"
[[item]]
file = "phone/IMG_0005.webp"
fit = "20x20"
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto in = package::InputFile::Open(scr());
    const package::Package p = package::ReadPackage(*in);
    const std::pair<int, int> expected[] = {{40, 30}, {20, 15}};
    for (size_t i = 0; i < 2; ++i) {
        package::VectorSink sink;
        ASSERT_TRUE(package::ExtractEntry(*in, package::ItemEntry(p, i), sink).complete);
        const gfx::codec::DecodeResult d = gfx::codec::DecodePicture(sink.bytes(), p.ItemInfos[i].Ext);
        ASSERT_TRUE(d) << d.error();
        EXPECT_EQ(std::pair(d->bitmap.width(), d->bitmap.height()), expected[i]);
    }
}

TEST_F(PhonePhotos, AnAnimationWithTransparencyIsRefusedWithTheReason) {
    test_support::Spill(dir_ / "clear.png", gfx::codec::EncodePng(Source(40, 30, true), gfx::codec::PngChannels::kRgba));
    // The first frame is opaque blue and the second has a transparent quarter, which a GIF item
    // cannot carry.
    const Ran anim = RunCommand("img2webp -loop 0 -lossless " + Quote(dir_ / "f2.png") + " " + Quote(dir_ / "clear.png") +
                                " -o " + Quote(dir_ / "clear.webp"));
    ASSERT_EQ(anim.status, 0) << anim.output;
    const Ran r = Build("[saver]\ntitle = \"Phone\"\n[[item]]\nfile = \"clear.webp\"\n");
    // The build must fail rather than store the animation without its transparency.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("clear.webp does not decode: WebP: an animation with transparent pixels cannot become a GIF "
                            "item without losing them"),
              std::string::npos)
        << r.output;
}

// A TIFF-structured EXIF block with only IFD0's EXIF pointer and the EXIF IFD's DateTimeOriginal.
std::vector<uint8_t> ExifWithDate(const std::string& date) {
    std::vector<uint8_t> t = {'I', 'I', 42, 0, 8, 0, 0, 0,
                              1, 0, 0x69, 0x87, 4, 0, 1, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0,  // IFD0 at 8
                              1, 0, 0x03, 0x90, 2, 0, 20, 0, 0, 0, 44, 0, 0, 0, 0, 0, 0, 0};  // EXIF IFD at 26
    for (const char c : date) t.push_back(uint8_t(c));  // at 44
    // The text ends with a NUL byte, as EXIF ASCII values do.
    t.push_back(0);
    return t;
}

TEST_F(PhonePhotos, DateTakenOrderReadsTheExifOfWebpAndHeic) {
    // Names in the opposite order of the dates: only the EXIF dates can give the expected order.
    test_support::Spill(dir_ / "late.exif", ExifWithDate("2024:08:01 10:00:00"));
    test_support::Spill(dir_ / "early.exif", ExifWithDate("2019:03:05 09:30:00"));
    std::filesystem::create_directories(dir_ / "dated");
    // webpmux writes copies carrying the EXIF into dated/ and leaves the phone/ originals
    // unchanged.
    const Ran a = RunCommand("webpmux -set exif " + Quote(dir_ / "late.exif") + " " + Quote(dir_ / "phone" / "IMG_0003.webp") +
                             " -o " + Quote(dir_ / "dated" / "a.webp"));
    const Ran b = RunCommand("webpmux -set exif " + Quote(dir_ / "early.exif") + " " + Quote(dir_ / "phone" / "sticker.webp") +
                             " -o " + Quote(dir_ / "dated" / "b.webp"));
    ASSERT_EQ(a.status + b.status, 0) << a.output << b.output;
    // heif-enc carries a JPEG's EXIF block over into the HEIC it writes.
    const std::vector<uint8_t> exif = ExifWithDate("2021:01:01 12:00:00");
    // This is an APP1 segment built by hand. Its two-byte big-endian length counts itself (2) and
    // "Exif\0\0" (6) as well as the payload, hence size + 8. For example, a 100-byte payload gives
    // the bytes 0 and 108.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t((exif.size() + 8) >> 8), uint8_t(exif.size() + 8), 'E', 'x', 'i', 'f', 0, 0};
    jpeg.insert(jpeg.end(), exif.begin(), exif.end());
    const std::vector<uint8_t> plain = gfx::codec::EncodeJpeg(Source(32, 16, false), 90);
    // The encoder's own start marker is skipped, because `jpeg` already begins with one and the
    // segment must follow it.
    jpeg.insert(jpeg.end(), plain.begin() + 2, plain.end());
    test_support::Spill(dir_ / "dated.jpg", jpeg);
    const Ran c = RunCommand("heif-enc -q 80 -o " + Quote(dir_ / "dated" / "0.heic") + " " + Quote(dir_ / "dated.jpg"));
    ASSERT_EQ(c.status, 0) << c.output;

    const Ran r = Build(R"([saver]
title = "Dated"
[[items]]
files = ["dated/*"]
order = "date-taken"
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto in = package::InputFile::Open(scr());
    const package::Package p = package::ReadPackage(*in);
    // Only the three files of dated/ are items; the .exif and .jpg files sit outside that folder.
    ASSERT_EQ(p.ItemInfos.size(), 3u);
    // b.webp (2019, transparent: PNG), 0.heic (2021, 32 wide), a.webp (2024, 80 wide).
    std::vector<std::pair<std::string, int>> seen;
    for (size_t i = 0; i < 3; ++i) {
        package::VectorSink sink;
        ASSERT_TRUE(package::ExtractEntry(*in, package::ItemEntry(p, i), sink).complete);
        const gfx::codec::DecodeResult d = gfx::codec::DecodePicture(sink.bytes(), p.ItemInfos[i].Ext);
        ASSERT_TRUE(d) << d.error();
        // The width tells the sources apart (32 for the HEIC, 80 for both WebPs), and the
        // extension separates the transparent PNG from the opaque JPEG.
        seen.emplace_back(p.ItemInfos[i].Ext, d->bitmap.width());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{".png", kWidth}, {".jpg", 32}, {".jpg", kWidth}}));
}

}  // namespace
