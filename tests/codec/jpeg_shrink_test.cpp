// Shrinking while decoding: the strongest 1/2, 1/4 or 1/8 that still reaches the wanted size by
// the rule, with pixels as libjpeg's own scaled decode gives them (ImageMagick's jpeg:size).
#include <gtest/gtest.h>

#include "fixtures.h"
#include "gfx/codec/decode.h"

namespace {

using gfx::codec::DecodeOptions;
using gfx::codec::DecodePictureFile;
using Rule = gfx::codec::ShrinkHint::Rule;

struct ShrinkCase {
    const char* file;
    Rule rule;
    int width, height;      // the hint
    const char* reference;  // ImageMagick's decode at the scale that should be chosen
    int fullWidth, fullHeight;
};

// jpeg_large is 203 x 131: 1/2 gives 102 x 66, 1/4 51 x 33, 1/8 26 x 17.
const ShrinkCase kCases[] = {
    {"jpeg_large.jpg", Rule::kNone, 10, 10, "jpeg_large", 203, 131},
    {"jpeg_large.jpg", Rule::kBothSides, 100, 60, "jpeg_large_102x66", 203, 131},
    {"jpeg_large.jpg", Rule::kBothSides, 102, 67, "jpeg_large", 203, 131},  // one row short at 1/2
    {"jpeg_large.jpg", Rule::kBothSides, 51, 33, "jpeg_large_51x33", 203, 131},
    {"jpeg_large.jpg", Rule::kEitherSide, 50, 100, "jpeg_large_51x33", 203, 131},  // width reaches it
    {"jpeg_large.jpg", Rule::kEitherSide, 20, 17, "jpeg_large_26x17", 203, 131},
    {"jpeg_large.jpg", Rule::kEitherSide, 204, 132, "jpeg_large", 203, 131},  // never enlarges
    // Turned by EXIF orientation 6: the hint is about the upright picture, 131 x 203.
    {"jpeg_large_exif6.jpg", Rule::kBothSides, 30, 50, "jpeg_large_exif6_33x51", 131, 203},
};

class JpegShrink : public testing::TestWithParam<ShrinkCase> {};

TEST_P(JpegShrink, ChoosesTheScaleAndDecodesAtIt) {
    const ShrinkCase& c = GetParam();
    DecodeOptions options;
    options.shrink = {c.rule, c.width, c.height};
    const auto result = DecodePictureFile(codec_test::Fixture(c.file), options);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->fullWidth, c.fullWidth);
    EXPECT_EQ(result->fullHeight, c.fullHeight);
    EXPECT_EQ(codec_test::CompareToReference(result->bitmap, codec_test::LoadReference(c.reference), 2), "");
}

std::string CaseName(const testing::TestParamInfo<ShrinkCase>& info) {
    static constexpr const char* kRules[] = {"Full", "Both", "Either"};
    const ShrinkCase& c = info.param;
    const bool turned = std::string(c.file).find("exif") != std::string::npos;
    return kRules[int(c.rule)] + std::to_string(c.width) + "x" + std::to_string(c.height) + (turned ? "_turned" : "");
}

INSTANTIATE_TEST_SUITE_P(Hints, JpegShrink, testing::ValuesIn(kCases), CaseName);

TEST(JpegShrink, OtherFormatsDecodeAtFullSize) {
    DecodeOptions options;
    options.shrink = {Rule::kBothSides, 1, 1};
    const auto result = DecodePictureFile(codec_test::Fixture("png_rgb8.png"), options);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->bitmap.width(), 67);
    EXPECT_EQ(result->bitmap.height(), 45);
}

}  // namespace

namespace {

// Memory handed back from an earlier picture: the result is the same picture, whatever the
// bitmap held and whatever its size, and the bitmap is taken.
TEST(JpegRecycled, DecodesIntoTheBitmapHandedBack) {
    struct Case {
        const char* file;
        int recycledWidth, recycledHeight;
    };
    const Case cases[] = {
        {"jpeg_large.jpg", 203, 131},        // the size: used as it is
        {"jpeg_large.jpg", 50, 50},          // another size
        {"jpeg_large_exif6.jpg", 131, 203},  // turned upright into it
        {"jpeg_large_exif6.jpg", 203, 131},  // the stored size, not the upright one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" into ") + std::to_string(c.recycledWidth) + "x" +
                     std::to_string(c.recycledHeight));
        const auto plain = DecodePictureFile(codec_test::Fixture(c.file));
        ASSERT_TRUE(plain.ok()) << plain.error();
        gfx::Bitmap32 old(c.recycledWidth, c.recycledHeight, 0x12345678u);
        DecodeOptions options;
        options.recycled = &old;
        const auto reused = DecodePictureFile(codec_test::Fixture(c.file), options);
        ASSERT_TRUE(reused.ok()) << reused.error();
        EXPECT_TRUE(reused->bitmap == plain->bitmap);
        EXPECT_TRUE(old.empty());
        EXPECT_EQ(old.width(), 0);
    }
}

TEST(JpegRecycled, AnUnwantedPictureStopsDecoding) {
    std::atomic<bool> cancel = true;
    DecodeOptions options;
    options.cancel = &cancel;
    const auto result = DecodePictureFile(codec_test::Fixture("jpeg_large.jpg"), options);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("cancelled"), std::string::npos) << result.error();
    cancel = false;
    EXPECT_TRUE(DecodePictureFile(codec_test::Fixture("jpeg_large.jpg"), options).ok());
}

}  // namespace
