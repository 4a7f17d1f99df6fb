// Building screen savers from folders of photos: [[items]] patterns and orders mixed with single
// items, pictures fitted to the screen, the package's limits and interrupted builds. Packages are
// read back through `scrpack inspect --json`, as a user's script would.

#include <gtest/gtest.h>

#include <chrono>

#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "common/package/reader.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/photo/jpeg_upright.h"
#include "gfx/codec/png_encoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/signalled_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"

namespace {

using test_support::Quote;
using test_support::Ran;
using test_support::Scrpack;
using test_support::Slurp;
using test_support::Spill;
using test_support::SpillText;

// A picture whose left half is red and right half blue.
gfx::Bitmap32 Halves(int width, int height, uint8_t alpha = 255) {
    gfx::Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) b.at(x, y) = x < width / 2 ? gfx::MakePixel(alpha, 230, 20, 20) : gfx::MakePixel(alpha, 20, 20, 230);
    }
    return b;
}

void Put16(std::vector<uint8_t>& v, unsigned x) { v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8)); }
void Put32(std::vector<uint8_t>& v, uint32_t x) { Put16(v, x & 0xFFFF), Put16(v, x >> 16); }

// A JPEG of `picture` with an EXIF block: orientation and, when given, DateTimeOriginal
// ("YYYY:MM:DD hh:mm:ss").
std::vector<uint8_t> CameraJpeg(const gfx::Bitmap32& picture, int orientation, const std::string& date = {}) {
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0};
    Put32(tiff, 8);
    // IFD0 at 8: orientation and the EXIF IFD pointer; the EXIF IFD at 38 with the date; the text at 56.
    Put16(tiff, 2);
    Put16(tiff, 0x0112), Put16(tiff, 3), Put32(tiff, 1), Put16(tiff, unsigned(orientation)), Put16(tiff, 0);
    Put16(tiff, 0x8769), Put16(tiff, 4), Put32(tiff, 1), Put32(tiff, 38);
    Put32(tiff, 0);
    Put16(tiff, date.empty() ? 0 : 1);
    if (!date.empty()) Put16(tiff, 0x9003), Put16(tiff, 2), Put32(tiff, 20), Put32(tiff, 56);
    Put32(tiff, 0);
    tiff.resize(56, 0);
    tiff.insert(tiff.end(), date.begin(), date.end());
    tiff.push_back(0);

    std::vector<uint8_t> app1 = {'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    const std::vector<uint8_t> plain = gfx::codec::EncodeJpeg(picture, 90);
    const size_t length = app1.size() + 2;
    std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};  // SOI, APP1
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), plain.begin() + 2, plain.end());
    return out;
}

// One line per item from `scrpack inspect --json`: "Ext Size StoredSize Duration ImageFlags Caption".
std::string ItemsOf(const std::filesystem::path& scr, const std::filesystem::path& work) {
    const Ran r = Scrpack("inspect --json --verify " + Quote(scr));
    EXPECT_EQ(r.status, 0) << r.output;
    SpillText(work / "inspect.json", r.output);
    const std::string command = "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d[\"verify\"] == []; "
                                "print(\"\\n\".join(\" \".join(str(i[k]) for k in (\"Ext\", \"Size\", \"StoredSize\", "
                                "\"Duration\", \"ImageFlags\", \"Caption\")) for i in d[\"items\"]))' " +
                                Quote(work / "inspect.json");
    const Ran check = test_support::RunCommand(command);
    EXPECT_EQ(check.status, 0) << check.output;
    return check.output;
}

std::string Size(const std::filesystem::path& f) { return std::to_string(std::filesystem::file_size(f)); }

class Collection : public ::testing::Test {
protected:
    void SetUp() override { Spill(dir_.path() / "saver.exe", test_support::Noise(1000, 1)); }

    Ran Build(const std::string& manifest, const std::string& options = "") {
        SpillText(dir_.path() / "show.toml", manifest);
        return Scrpack("build " + options + " " + Quote(dir_.path() / "show.toml") + " -o " + Quote(scr()) + " --engine " +
                       Quote(dir_.path() / "saver.exe"));
    }
    std::filesystem::path scr() const { return dir_.path() / "show.scr"; }
    std::filesystem::path At(const std::string& name) {
        const std::filesystem::path p = dir_.path() / name;
        std::filesystem::create_directories(p.parent_path());
        return p;
    }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            const std::string name = e.path().filename().string();
            if (name.find(".part") != std::string::npos || name.starts_with(".scrpack-") || name == "show.scr") names.push_back(name);
        }
        return names;
    }

    test_support::TempDir dir_;
};

TEST_F(Collection, PatternsOrdersAndSingleItemsMixInManifestOrder) {
    const gfx::Bitmap32 small = Halves(24, 16);
    Spill(At("photos/img2.jpg"), CameraJpeg(small, 1, "2021:05:01 10:00:00"));
    Spill(At("photos/img10.jpg"), CameraJpeg(small, 1, "2019:01:01 08:00:00"));
    Spill(At("photos/trip/IMG_1.JPG"), CameraJpeg(small, 1, "2020:07:14 12:30:00"));
    Spill(At("photos/.thumb.jpg"), CameraJpeg(small, 1));
    SpillText(At("photos/notes.txt"), "not a picture");
    Spill(At("holiday/a.png"), gfx::codec::EncodePng(small, gfx::codec::PngChannels::kRgb));
    Spill(At("holiday/b.png"), gfx::codec::EncodePng(Halves(8, 8), gfx::codec::PngChannels::kRgb));
    const Ran r = Build(R"([saver]
title = "Mixed"
[[item]]
file = "holiday/b.png"
caption.text = "first"
[[items]]
files = ["photos/**/*.jpg", "photos/*.txt", "photos/*.JPG"]
order = "date-taken"
duration = 5
[[items]]
files = ["holiday/*.png"]
mirror = true
[[item]]
file = "photos/img2.jpg"
)");
    ASSERT_EQ(r.status, 0) << r.output;
    // Passed over, each with its reason: "photos/*.txt" and "photos/*.JPG" add nothing (a pattern
    // that finds no file at all would fail the build).
    EXPECT_NE(r.output.find("photos/.thumb.jpg: hidden"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("photos/notes.txt: not a picture"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("holiday/b.png: already an item"), std::string::npos) << r.output;
    const std::string jpg = Size(dir_.path() / "photos/img2.jpg");
    EXPECT_EQ(ItemsOf(scr(), dir_.path()),
              ".png " + Size(dir_.path() / "holiday/b.png") + " 0 0 0 first\n" +  //
                  ".jpg " + jpg + " 0 5 0 \n" +                                     // 2019
                  ".JPG " + jpg + " 0 5 0 \n" +                                     // 2020
                  ".jpg " + jpg + " 0 5 0 \n" +                                     // 2021
                  ".png " + Size(dir_.path() / "holiday/a.png") + " 0 0 1 \n" +     //
                  ".jpg " + jpg + " 0 0 0 \n");
}

// A flat picture with a busy square around (cx, cy), fractions of its size.
gfx::Bitmap32 BusyAt(int width, int height, double cx, double cy) {
    gfx::Bitmap32 b(width, height, gfx::MakePixel(255, 90, 120, 150));
    const int x0 = int(cx * width), y0 = int(cy * height), r = std::min(width, height) / 8;
    for (int y = y0 - r; y < y0 + r; ++y)
        for (int x = x0 - r; x < x0 + r; ++x) b.at(x, y) = ((x / 6 + y / 6) % 2) ? 0xFFFFFFFFu : 0xFF000000u;
    return b;
}

TEST_F(Collection, PhotoFrameKeysCarryTheEntryWithSizesFocusPointsAndDays) {
    // Stored 300 x 200 and turned by EXIF (6): upright 200 x 300, a portrait; its detail, stored
    // at the top left, is upright at the top right.
    Spill(At("a.jpg"), CameraJpeg(BusyAt(300, 200, 0.2, 0.25), 6, "2021:05:01 10:00:00"));
    Spill(At("b.jpg"), CameraJpeg(BusyAt(400, 300, 0.7, 0.6), 1, "2021:05:01 18:00:00"));
    Spill(At("c.png"), gfx::codec::EncodePng(BusyAt(200, 200, 0.5, 0.5), gfx::codec::PngChannels::kRgb));
    const Ran r = Build(R"([saver]
title = "Frame"
[defaults]
drift = "gentle"
portrait_pairs = true
[[item]]
file = "a.jpg"
[[item]]
file = "b.jpg"
fill = "blur"
mirror = true
[[item]]
file = "c.png"
drift = "off"
focus = [0.1, 0.9]
)");
    ASSERT_EQ(r.status, 0) << r.output;
    const Ran json = Scrpack("inspect --json --verify " + Quote(scr()));
    ASSERT_EQ(json.status, 0) << json.output;
    SpillText(dir_.path() / "inspect.json", json.output);
    // Focus points: a's detail, stored at (0.2, 0.25), is upright at (0.75, 0.2); b is mirrored,
    // so its detail at 0.7 of the width shows at 0.3; c's is the manifest's. The measure is
    // allowed 0.06 either way. 2021-05-01 is day 18748; the PNG's day is its file's.
    const Ran check = test_support::RunCommand(
        "python3 -c 'import json,sys; f=json.load(open(sys.argv[1]))[\"photoFrame\"]; "
        "want=[(0.75, 0.2), (0.3, 0.6), (0.1, 0.9)]; "
        "print(f[\"drift\"], f[\"fill\"], f[\"portraitPairs\"]); "
        "[print(i[\"drift\"], i[\"fill\"], i[\"width\"], i[\"height\"], i[\"day\"] if n < 2 else \"-\", "
        "all(abs(v / 1e6 - w) <= 0.06 for v, w in zip(i[\"focusMillionths\"], want[n]))) "
        "for n, i in enumerate(f[\"items\"])]' " +
        Quote(dir_.path() / "inspect.json"));
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output,
              "gentle none True\n"
              "show show 200 300 18748 True\n"
              "show blur 400 300 18748 True\n"
              "off show 200 200 - True\n");

    // The same show without the keys carries no entry: today's packages stay as they were.
    ASSERT_EQ(Build("[saver]\ntitle = \"Frame\"\n[[item]]\nfile = \"a.jpg\"\n").status, 0);
    const Ran plain = Scrpack("inspect " + Quote(scr()));
    EXPECT_EQ(plain.output.find("photo frame"), std::string::npos) << plain.output;
}

TEST_F(Collection, FittedPicturesAreSmallerUprightAndOnlyWhereTheyExceedTheSize) {
    // Stored 64 x 32 and turned by EXIF (6: a quarter turn clockwise): upright 32 x 64, red on top.
    const std::vector<uint8_t> turned = CameraJpeg(Halves(64, 32), 6);
    Spill(At("big.jpg"), turned);
    const std::vector<uint8_t> small = gfx::codec::EncodeJpeg(Halves(12, 12), 90);
    Spill(At("small.jpg"), small);
    Spill(At("clear.png"), gfx::codec::EncodePng(Halves(64, 64, 128), gfx::codec::PngChannels::kRgba));
    const std::vector<uint8_t> clearBytes = Slurp(At("clear.png"));
    const Ran r = Build(R"([saver]
title = "Fit"
fit = "16x16"
fit_quality = 80
[[items]]
files = ["big.jpg", "small.jpg"]
[[item]]
file = "clear.png"
fit = "32x32"
[[item]]
file = "big.jpg"
fit = "none"
)");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("of which 2 fitted"), std::string::npos) << r.output;

    const auto in = package::InputFile::Open(scr());
    const package::Package p = package::ReadPackage(*in);
    ASSERT_EQ(p.ItemInfos.size(), 4u);
    const auto decodeItem = [&](size_t i) {
        package::VectorSink sink;
        EXPECT_TRUE(package::ExtractEntry(*in, package::ItemEntry(p, i), sink).complete);
        gfx::codec::DecodeResult d = gfx::codec::DecodePicture(sink.bytes(), p.ItemInfos[i].Ext);
        EXPECT_TRUE(d) << d.error();
        return d ? std::move(d.value().bitmap) : gfx::Bitmap32();
    };
    // Fitted into 16 x 16: 8 x 16, upright (red above blue), a new JPEG without the EXIF turn.
    const gfx::Bitmap32 fitted = decodeItem(0);
    EXPECT_EQ(p.ItemInfos[0].Ext, ".jpg");
    ASSERT_EQ(fitted.width(), 8);
    ASSERT_EQ(fitted.height(), 16);
    EXPECT_GT(gfx::RedOf(fitted.at(4, 2)), 180);
    EXPECT_LT(gfx::BlueOf(fitted.at(4, 2)), 80);
    EXPECT_GT(gfx::BlueOf(fitted.at(4, 13)), 180);
    EXPECT_LT(p.ItemInfos[0].Size, int32_t(turned.size()));
    // Already small enough: the file as it was.
    EXPECT_EQ(p.ItemInfos[1].Size, int32_t(small.size()));
    // Transparent pixels keep the picture a PNG, with its alpha.
    const gfx::Bitmap32 clear = decodeItem(2);
    EXPECT_EQ(p.ItemInfos[2].Ext, ".png");
    EXPECT_EQ(clear.width(), 32);
    EXPECT_EQ(clear.height(), 32);
    EXPECT_EQ(gfx::AlphaOf(clear.at(3, 3)), 128);
    EXPECT_NE(p.ItemInfos[2].Size, int32_t(clearBytes.size()));
    // fit = "none" in the item's table overrides [saver]: full size, turned upright all the same.
    const gfx::Bitmap32 unfitted = decodeItem(3);
    ASSERT_EQ(unfitted.width(), 32);
    ASSERT_EQ(unfitted.height(), 64);
    EXPECT_GT(gfx::RedOf(unfitted.at(16, 4)), 180);
    EXPECT_GT(gfx::BlueOf(unfitted.at(16, 60)), 180);
    package::VectorSink unfittedBytes;
    ASSERT_TRUE(package::ExtractEntry(*in, package::ItemEntry(p, 3), unfittedBytes).complete);
    EXPECT_EQ(gfx::codec::JpegOrientation(unfittedBytes.bytes()), 1);
}

TEST_F(Collection, BrokenPicturesFailTheBuildUnlessKept) {
    Spill(At("good.png"), gfx::codec::EncodePng(Halves(8, 8), gfx::codec::PngChannels::kRgb));
    std::vector<uint8_t> cut = gfx::codec::EncodeJpeg(Halves(64, 64), 90);
    cut.resize(cut.size() / 2);
    Spill(At("cut.jpg"), cut);
    const std::string manifest = "[saver]\ntitle = \"B\"\n[[items]]\nfiles = [\"*.png\", \"*.jpg\"]\n";
    const Ran refused = Build(manifest);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("items[0].files: " + (dir_.path() / "cut.jpg").string() + " does not decode: JPEG"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    // Without the check a cut JPEG goes in unnoticed; with --keep-broken it goes in with a note.
    EXPECT_EQ(Build(manifest, "--no-check -q").status, 0);
    const Ran kept = Build(manifest, "--keep-broken");
    EXPECT_EQ(kept.status, 0) << kept.output;
    EXPECT_NE(kept.output.find("note: items[0].files: " + (dir_.path() / "cut.jpg").string() + " does not decode"),
              std::string::npos)
        << kept.output;
}

TEST_F(Collection, ACollectionPastTheLimitsIsRefusedBeforeAnyWork) {
    // Two videos of 1.1 GiB (sparse: they take no disk space) would need more than the 32-bit
    // sizes and offsets of a package can say.
    for (const char* name : {"one.avi", "two.avi"}) {
        std::ofstream(At(name)).close();
        std::filesystem::resize_file(At(name), uint64_t(1100) << 20);
    }
    const auto start = std::chrono::steady_clock::now();
    const Ran r = Build("[saver]\ntitle = \"L\"\n[[items]]\nfiles = [\"*.avi\"]\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("the package would take at least 2.15 GiB"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("more than the 2147483647 bytes a screen saver package can hold"), std::string::npos);
    EXPECT_NE(r.output.find("fit = \"3840x2160\""), std::string::npos);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    // Nothing was read: a build that copied 2.2 GB first would take far longer than this.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(Collection, AnInterruptedBuildLeavesNothingBehind) {
    // Compressible but not trivially: deflate takes a while over 48 MB, long enough to interrupt.
    std::vector<uint8_t> slow(size_t(48) << 20);
    std::mt19937 random(5);
    for (uint8_t& b : slow) b = uint8_t('a' + random() % 8);
    Spill(At("long.wav"), slow);
    Spill(At("pic.png"), gfx::codec::EncodePng(Halves(8, 8), gfx::codec::PngChannels::kRgb));
    SpillText(At("show.toml"), "[saver]\ntitle = \"I\"\n[[melody]]\nfile = \"long.wav\"\n[[item]]\nfile = \"pic.png\"\n");
    // The work folder appears when the large entry starts to compress.
    const test_support::SignalledRun run = test_support::RunAndSignal(
        {SCRPACK_EXE, "build", (dir_.path() / "show.toml").string(), "-q", "-o", scr().string(), "--engine",
         (dir_.path() / "saver.exe").string()},
        [&] { return !Leftovers().empty(); }, SIGTERM);
    ASSERT_TRUE(run.working) << "the build never started its work";
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 130);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

}  // namespace
