// The lossless JPEG turn: every EXIF orientation comes out upright with orientation 1, the DCT
// blocks are moved rather than decoded (a turn and its inverse give back the very same pixels),
// and a size whose partial MCU blocks the turn would move is refused.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "gfx/codec/decode.h"
#include "gfx/codec/exif.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/orientation.h"
#include "gfx/codec/photo/jpeg_upright.h"
#include "tests/support/exif_jpeg.h"

namespace {

using gfx::Bitmap32;
using gfx::codec::JpegOrientation;
using gfx::codec::TurnJpegLosslessly;

constexpr uint64_t kMaxPixels = uint64_t(1) << 27;

// Distinct colours in each quadrant and a gradient, so that every turn and mirror looks different
// and a block moved to the wrong place shows.
Bitmap32 Pattern(int width, int height) {
    Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const int r = right ? 200 : 40, g = bottom ? 190 : 50;
            b.at(x, y) = gfx::MakePixel(255, uint8_t(r), uint8_t(g), uint8_t(x * 255 / width));
        }
    }
    return b;
}

Bitmap32 Decode(const std::vector<uint8_t>& jpeg) {
    gfx::codec::DecodeResult d = gfx::codec::DecodePicture(jpeg, ".jpg");
    EXPECT_TRUE(d) << d.error();
    return d ? std::move(d->bitmap) : Bitmap32();
}

int MaxDifference(const Bitmap32& a, const Bitmap32& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const gfx::Pixel p = a.at(x, y), q = b.at(x, y);
            most = std::max({most, std::abs(int(gfx::RedOf(p)) - int(gfx::RedOf(q))),
                             std::abs(int(gfx::GreenOf(p)) - int(gfx::GreenOf(q))),
                             std::abs(int(gfx::BlueOf(p)) - int(gfx::BlueOf(q)))});
        }
    }
    return most;
}

bool SamePixels(const Bitmap32& a, const Bitmap32& b) {
    return a.width() == b.width() && a.height() == b.height() && MaxDifference(a, b) == 0;
}

TEST(JpegUpright, EveryOrientationTurnsUprightAndAsksForNoMoreTurns) {
    const Bitmap32 stored = Pattern(64, 48);  // whole 16 x 16 blocks
    const std::vector<uint8_t> plain = gfx::codec::EncodeJpeg(stored, 95);
    for (bool big : {false, true}) {
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE(testing::Message() << "orientation " << o << (big ? " big-endian" : " little-endian"));
            const std::vector<uint8_t> tagged = test_support::WithExif(plain, test_support::OrientationTiff(o, big));
            ASSERT_EQ(JpegOrientation(tagged), o);
            const auto turned = TurnJpegLosslessly(tagged, o, kMaxPixels);
            ASSERT_TRUE(turned) << turned.error();
            EXPECT_EQ(JpegOrientation(turned.value()), 1);
            // What the decoder showed for the tagged file is what every viewer now sees in the
            // turned one; the DCT blocks moved, so only the decoder's rounding differs.
            const Bitmap32 expected = Decode(tagged), got = Decode(turned.value());
            ASSERT_EQ(got.width(), expected.width());
            ASSERT_EQ(got.height(), expected.height());
            EXPECT_LE(MaxDifference(expected, got), 3);
        }
    }
}

TEST(JpegUpright, ATurnAndItsInverseGiveBackTheSamePixels) {
    // A re-encoded turn would drift at every step; moved blocks come back exactly.
    const std::vector<uint8_t> plain = gfx::codec::EncodeJpeg(Pattern(64, 48), 80);
    const Bitmap32 original = Decode(plain);
    constexpr std::array<int, 9> kInverse = {0, 1, 2, 3, 4, 5, 8, 7, 6};
    for (int o = 2; o <= 8; ++o) {
        SCOPED_TRACE(o);
        const auto there = TurnJpegLosslessly(plain, o, kMaxPixels);
        ASSERT_TRUE(there) << there.error();
        EXPECT_FALSE(SamePixels(Decode(there.value()), original));
        const auto back = TurnJpegLosslessly(there.value(), kInverse[size_t(o)], kMaxPixels);
        ASSERT_TRUE(back) << back.error();
        EXPECT_TRUE(SamePixels(Decode(back.value()), original));
    }
}

TEST(JpegUpright, PartialBlocksOnAMovedEdgeAreRefused) {
    struct Case {
        int width, height, orientation;
        bool turns;
    };
    // 4:2:0 blocks are 16 x 16. A mirror moves the right edge, a flip the bottom one, a quarter
    // turn one of them; the transpose keeps both edges where partial blocks may be.
    const Case cases[] = {
        {70, 48, 2, false}, {64, 50, 2, true},  {64, 50, 4, false}, {70, 48, 4, true},
        {70, 50, 5, true},  {64, 50, 6, false}, {70, 48, 6, true},  {70, 48, 8, false},
        {64, 50, 8, true},  {70, 48, 3, false}, {70, 50, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " orientation " << c.orientation);
        const std::vector<uint8_t> jpeg = gfx::codec::EncodeJpeg(Pattern(c.width, c.height), 90);
        EXPECT_EQ(bool(TurnJpegLosslessly(jpeg, c.orientation, kMaxPixels)), c.turns);
    }
}

TEST(JpegUpright, RefusesSizesAboveTheLimitAndDamagedData) {
    const std::vector<uint8_t> jpeg = gfx::codec::EncodeJpeg(Pattern(64, 48), 90);
    const auto large = TurnJpegLosslessly(jpeg, 6, 64 * 48 - 1);
    ASSERT_FALSE(large);
    EXPECT_NE(large.error().find("64 x 48"), std::string::npos) << large.error();
    const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2));
    EXPECT_FALSE(TurnJpegLosslessly(cut, 6, kMaxPixels));
    EXPECT_FALSE(TurnJpegLosslessly(std::vector<uint8_t>{0xFF, 0xD8, 0xFF}, 6, kMaxPixels));
}

TEST(JpegUpright, ResetSetsEveryByteOrderToOneAndLeavesTheRestAlone) {
    const std::vector<uint8_t> plain = gfx::codec::EncodeJpeg(Pattern(16, 16), 90);
    for (bool big : {false, true}) {
        std::vector<uint8_t> tagged = test_support::WithExif(plain, test_support::OrientationTiff(6, big));
        const std::vector<uint8_t> before = tagged;
        gfx::codec::ResetJpegOrientation(tagged);
        EXPECT_EQ(JpegOrientation(tagged), 1);
        const std::vector<uint8_t> expected = test_support::WithExif(plain, test_support::OrientationTiff(1, big));
        EXPECT_EQ(tagged, expected) << big;
    }
}

}  // namespace
