// Pictures reach the package upright: JPEGs of every EXIF orientation are turned losslessly (the
// blocks move, the pixels stay), one whose size does not allow that is encoded again upright, a
// TIFF with an orientation becomes a PNG, fitted pictures too; none of them asks a viewer for a turn
// any more, with or without the check.

#include <gtest/gtest.h>

#include <array>

#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "common/package/reader.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/exif.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/orientation.h"
#include "gfx/codec/photo/jpeg_upright.h"
#include "gfx/codec/png_encoder.h"
#include "tests/support/exif_jpeg.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"

namespace {

using test_support::Quote;
using test_support::Ran;
using test_support::Scrpack;

// Flat quadrants of distinct colours: any turn or mirror puts a different one top-left.
gfx::Bitmap32 Quadrants(int width, int height) {
    // Each pixel's colour is picked by which side of the width / 2 and height / 2 split it falls
    // on, so the four quadrants keep fixed colours whatever the size. For example, at 70 x 50,
    // columns 0..34 are left, 35..69 are right, rows 0..24 are top and rows 25..49 are bottom.
    gfx::Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            // The third branch is reached only for bottom pixels, so `!right` there means
            // bottom-left, and the last colour is bottom-right.
            b.at(x, y) = !right && !bottom ? gfx::MakePixel(255, 200, 60, 40)
                         : right && !bottom ? gfx::MakePixel(255, 50, 160, 70)
                         : !right           ? gfx::MakePixel(255, 40, 70, 190)
                                            : gfx::MakePixel(255, 220, 210, 90);
        }
    }
    return b;
}

// Alpha is ignored, and each colour channel may differ by up to 12, to allow for JPEG's lossy
// drift and for the colour a fit resample mixes in.
bool Near(gfx::Pixel a, gfx::Pixel b) {
    return std::abs(int(gfx::RedOf(a)) - int(gfx::RedOf(b))) <= 12 && std::abs(int(gfx::GreenOf(a)) - int(gfx::GreenOf(b))) <= 12 &&
           std::abs(int(gfx::BlueOf(a)) - int(gfx::BlueOf(b))) <= 12;
}

// The quadrants' centres of `got` hold the colours of the same places in `expected`.
void ExpectQuadrants(const gfx::Bitmap32& expected, const gfx::Bitmap32& got) {
    // ASSERT leaves this void helper at once on a size mismatch, so `at` below never reads past
    // the bitmap.
    ASSERT_EQ(got.width(), expected.width());
    ASSERT_EQ(got.height(), expected.height());
    // The samples sit at the quarter points, each the middle of one quadrant and away from the
    // borders where JPEG blurs colours. For 64 x 48 these are (16,12), (48,12), (16,36) and
    // (48,36).
    for (const auto& [fx, fy] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
        const int x = expected.width() * fx / 4, y = expected.height() * fy / 4;
        EXPECT_TRUE(Near(expected.at(x, y), got.at(x, y))) << "at " << x << ", " << y << std::hex << ": expected "
                                                           << expected.at(x, y) << ", got " << got.at(x, y);
    }
}

// One package item, with the extension from the item table (which picks the decoder) and the bytes
// extracted from the package.
struct Stored {
    std::string ext;
    std::vector<uint8_t> bytes;
};

class Orientation : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "pics");
        test_support::Spill(dir_ / "saver.exe", test_support::Noise(1000, 1));
        // The files o1..o8 carry the orientations 1 to 8. Because items come out by name, item i
        // holds orientation i + 1, which kTurn and kInverse rely on.
        for (int o = 1; o <= 8; ++o) {
            test_support::Spill(dir_ / "pics" / ("o" + std::to_string(o) + ".jpg"), Tagged(kWidth, kHeight, o));
        }
        // 4:2:0 blocks are 16 x 16: a quarter turn would move the partial blocks of this one.
        test_support::Spill(dir_ / "pics" / "p-odd.jpg", Tagged(kOddWidth, kOddHeight, 6));
        test_support::Spill(dir_ / "plain.png", gfx::codec::EncodePng(Quadrants(kWidth, kHeight), gfx::codec::PngChannels::kRgb));
        const Ran tiff = test_support::RunCommand("convert " + Quote(dir_ / "plain.png") + " -orient RightTop " +
                                                  Quote(dir_ / "pics" / "t6.tif"));
        // If `convert` fails, the fixture stops here, before any test uses a missing t6.tif.
        ASSERT_EQ(tiff.status, 0) << tiff.output;
    }

    // This is the untagged source JPEG at quality 92. Both the tagged files and the reference
    // decode in the lossless test start from it.
    static std::vector<uint8_t> Plain(int width, int height) { return gfx::codec::EncodeJpeg(Quadrants(width, height), 92); }
    static std::vector<uint8_t> Tagged(int width, int height, int o) {
        // The flag passed to OrientationTiff is true for even orientations and false for odd ones,
        // so both of its values are exercised.
        return test_support::WithExif(Plain(width, height), test_support::OrientationTiff(o, o % 2 == 0));
    }

    // This writes the manifest to show.toml and always builds show.scr. `options` goes before the
    // manifest path, and an empty one leaves only an extra space.
    Ran Build(const std::string& manifest, const std::string& options = "") {
        test_support::SpillText(dir_ / "show.toml", manifest);
        return Scrpack("build " + options + " " + Quote(dir_ / "show.toml") + " -o " + Quote(dir_ / "show.scr") +
                       " --engine " + Quote(dir_ / "saver.exe"));
    }

    // This opens the built package and extracts every item in stored order. If the package cannot
    // be opened, it records a failure and returns nothing, so the caller's size ASSERT fails
    // instead of reading garbage.
    std::vector<Stored> Items() const {
        const auto in = package::InputFile::Open(dir_ / "show.scr");
        EXPECT_TRUE(in);
        if (!in) return {};
        const package::Package p = package::ReadPackage(*in);
        std::vector<Stored> items;
        for (size_t i = 0; i < p.ItemInfos.size(); ++i) {
            package::VectorSink sink;
            EXPECT_TRUE(package::ExtractEntry(*in, package::ItemEntry(p, i), sink).complete);
            // The bytes are kept even when extraction stopped short, so the failed EXPECT above is
            // reported along with whatever decoding shows.
            items.push_back({p.ItemInfos[i].Ext, sink.Take()});
        }
        return items;
    }

    // 64 and 48 are multiples of 16, so whole 4:2:0 blocks can be moved. 70 = 4 * 16 + 6 and 50 =
    // 3 * 16 + 2 leave partial blocks, which force a re-encode.
    static constexpr int kWidth = 64, kHeight = 48, kOddWidth = 70, kOddHeight = 50;
    test_support::TempDir dir_{"orientation"};
};

// The decoder is chosen by the stored extension. On failure the helper returns an empty bitmap,
// which ExpectQuadrants then rejects by its size.
gfx::Bitmap32 Decode(const Stored& item) {
    gfx::codec::DecodeResult d = gfx::codec::DecodePicture(item.bytes, item.ext);
    EXPECT_TRUE(d) << d.error();
    return d ? std::move(d->bitmap) : gfx::Bitmap32();
}

TEST_F(Orientation, EveryPictureIsStoredUprightAndAsksForNoTurn) {
    for (const char* options : {"", "--no-check"}) {
        SCOPED_TRACE(options);
        const Ran r = Build("[saver]\ntitle = \"Turns\"\n[[items]]\nfiles = [\"pics/*\"]\n", options);
        ASSERT_EQ(r.status, 0) << r.output;
        // The 9 turned items are o2..o8 (seven), p-odd and t6. Only o1 was already upright.
        EXPECT_NE(r.output.find("10 items of which 9 turned upright"), std::string::npos) << r.output;
        const std::vector<Stored> items = Items();
        ASSERT_EQ(items.size(), 10u);
        // By name: o1..o8, p-odd, t6.
        constexpr std::array<int, 10> kTurn = {1, 2, 3, 4, 5, 6, 7, 8, 6, 6};
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            const bool odd = i == 8, tiff = i == 9;
            EXPECT_EQ(items[i].ext, tiff ? ".png" : ".jpg");
            // The TIFF became a PNG, so only the JPEG items have an EXIF orientation to read.
            if (!tiff) {
                EXPECT_EQ(gfx::codec::JpegOrientation(items[i].bytes), 1);
            }
            const gfx::Bitmap32 source = odd ? Quadrants(kOddWidth, kOddHeight) : Quadrants(kWidth, kHeight);
            // The expected picture is the tagged one as shown. For o6 that is a quarter turn, so
            // the expected bitmap is 48 wide and 64 high, and the size ASSERTs check that the turn
            // swapped the dimensions.
            ExpectQuadrants(gfx::codec::detail::Reorient(source, kTurn[i]), Decode(items[i]));
        }
        // The TIFF lost nothing on its way to PNG.
        EXPECT_EQ(Decode(items[9]).at(0, 0), gfx::codec::detail::Reorient(Quadrants(kWidth, kHeight), 6).at(0, 0));
    }
}

TEST_F(Orientation, ATurnThePictureAllowsKeepsItsPixelsAndItsExif) {
    const Ran r = Build("[saver]\ntitle = \"Turns\"\n[[items]]\nfiles = [\"pics/o*.jpg\"]\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<Stored> items = Items();
    ASSERT_EQ(items.size(), 8u);
    // The untagged picture as the decoder sees it; each item turned back must give exactly that.
    const gfx::codec::DecodeResult plain = gfx::codec::DecodePicture(Plain(kWidth, kHeight), ".jpg");
    ASSERT_TRUE(plain);
    // The index is the orientation, and index 0 is unused. The mirrors and 180° turn (2, 3, 4, 5,
    // 7) undo themselves, while 6 and 8 are quarter turns in opposite directions and undo each
    // other.
    constexpr std::array<int, 9> kInverse = {0, 1, 2, 3, 4, 5, 8, 7, 6};
    for (int o = 2; o <= 8; ++o) {
        SCOPED_TRACE(o);
        const Stored& item = items[size_t(o - 1)];
        const auto back = gfx::codec::TurnJpegLosslessly(item.bytes, kInverse[size_t(o)], uint64_t(1) << 27);
        ASSERT_TRUE(back) << back.error();
        const gfx::codec::DecodeResult d = gfx::codec::DecodePicture(back.value(), ".jpg");
        ASSERT_TRUE(d) << d.error();
        ASSERT_EQ(d->bitmap.width(), kWidth);
        // All 64 x 48 = 3072 pixels must be bit-identical. That holds only if both turns moved
        // coded blocks without decoding and re-encoding, which would drift.
        EXPECT_TRUE(std::equal(d->bitmap.data(), d->bitmap.data() + kWidth * kHeight, plain->bitmap.data()));
        // The EXIF block stays, saying orientation 1.
        const std::vector<uint8_t> expectedExif = test_support::WithExif({0xFF, 0xD8}, test_support::OrientationTiff(1, o % 2 == 0));
        EXPECT_NE(std::search(item.bytes.begin(), item.bytes.end(), expectedExif.begin() + 2, expectedExif.end()), item.bytes.end());
    }
    // The upright one is stored as it was.
    EXPECT_EQ(items[0].bytes, Tagged(kWidth, kHeight, 1));
}

TEST_F(Orientation, FittedPicturesAreUprightToo) {
    // 64 x 48 fitted into 32 x 32 halves to 32 x 24. Turned by orientation 6, it stands 24 wide
    // and 32 high, inside the box either way.
    const Ran r = Build("[saver]\ntitle = \"Turns\"\nfit = \"32x32\"\n[[items]]\nfiles = [\"pics/o6.jpg\", \"pics/t6.tif\"]\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<Stored> items = Items();
    ASSERT_EQ(items.size(), 2u);
    for (const Stored& item : items) {
        // This runs for both items, the fitted JPEG and the PNG made from the TIFF.
        EXPECT_EQ(gfx::codec::JpegOrientation(item.bytes), 1);
        ExpectQuadrants(gfx::codec::detail::Reorient(Quadrants(32, 24), 6), Decode(item));
    }
}

}  // namespace
