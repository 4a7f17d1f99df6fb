/*
 * Checks the BMP encoder by decoding its output with the picture decoder. The tests cover round
 * trips at widths needing each row padding, how transparency is flattened over black, and refusal
 * of an empty bitmap.
 */
#include "gfx/codec/bmp_encoder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "gfx/codec/decode.h"

namespace {

using gfx::MakePixel;

gfx::Bitmap32 Pattern(int w, int h) {
    gfx::Bitmap32 b(w, h);
    // The channels vary with x and y, so a swapped or shifted row would show. Alpha is 255, so
    // flattening changes nothing and the round trip can be compared exactly.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.data()[y * w + x] = MakePixel(255, uint8_t(x * 40), uint8_t(y * 50), uint8_t(x + y));
    return b;
}

TEST(BmpEncoder, DecodesBackToThePictureForEveryRowPadding) {
    for (int w : {1, 2, 3, 4, 5}) {
        const gfx::Bitmap32 picture = Pattern(w, 3);
        const std::vector<uint8_t> bytes = gfx::codec::EncodeBmp(picture);
        // Rows of 24-bit pixels pad to a multiple of four bytes: width 1 gives 3 -> 4 and width 5
        // gives 15 -> 16. The 54 is the two headers before the rows.
        const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
        ASSERT_EQ(bytes.size(), 54 + stride * 3) << w;
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[28], 24);  // bits per pixel
        auto decoded = gfx::codec::DecodePicture(bytes, ".bmp");
        ASSERT_TRUE(decoded) << w;
        EXPECT_EQ(decoded.value().format, gfx::codec::PictureFormat::kBmp);
        const gfx::Bitmap32& back = decoded.value().bitmap;
        ASSERT_EQ(back.width(), w);
        ASSERT_EQ(back.height(), 3);
        for (int i = 0; i < w * 3; ++i) EXPECT_EQ(back.data()[i], picture.data()[i]) << w << " pixel " << i;
    }
}

TEST(BmpEncoder, SeeThroughPixelsAreDrawnOverBlack) {
    gfx::Bitmap32 picture(3, 1);
    picture.data()[0] = MakePixel(0, 255, 255, 255);
    picture.data()[1] = MakePixel(128, 200, 100, 50);
    picture.data()[2] = MakePixel(255, 10, 20, 30);
    auto decoded = gfx::codec::DecodePicture(gfx::codec::EncodeBmp(picture), ".bmp");
    ASSERT_TRUE(decoded);
    const gfx::Pixel* p = decoded.value().bitmap.data();
    EXPECT_EQ(p[0], MakePixel(255, 0, 0, 0));
    // Alpha 128 scales each channel by 128/255, so 200, 100, 50 come back as 100, 50, 25 with full
    // alpha.
    EXPECT_EQ(p[1], MakePixel(255, 100, 50, 25));
    EXPECT_EQ(p[2], MakePixel(255, 10, 20, 30));
}

TEST(BmpEncoder, RefusesAnEmptyPicture) {
    EXPECT_THROW(gfx::codec::EncodeBmp(gfx::Bitmap32()), std::runtime_error);
}

}  // namespace
