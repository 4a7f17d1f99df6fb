/*
 * Tests that decode mask and logo files and feed them to the compositing code. Mask tests encode a
 * bitmap with a test encoder, pass the bytes and a kind to LoadMask, then check the decoded pixels
 * or the frame DrawPictureLayer draws with that mask. Logo tests check how LoadLogo handles the
 * key colour and that it returns nothing for bytes it cannot decode.
 */
#include "gfx/compose/loaders.h"

#include <gtest/gtest.h>

#include "gfx/compose/mask.h"
#include "gfx/compose/picture_layer.h"
#include "tests/compose/encoded_pictures.h"

namespace compose {
namespace {

using testing::EncodeBmp24;
using testing::EncodePng;

constexpr gfx::Pixel kWhite = 0xFFFFFFFFu;
constexpr gfx::Pixel kRed = 0xFFFF0000u;
constexpr gfx::Pixel kBlue = 0xFF0000FFu;

// Builds a w x h opaque-black mask whose columns 0 to w / 2 - 1 are white; for w = 16 that is
// columns 0 to 7.
gfx::Bitmap32 HalfWhiteHalfBlack(int w, int h) {
    gfx::Bitmap32 mask(w, h, gfx::kOpaqueBlack);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) mask.at(x, y) = kWhite;
    return mask;
}

TEST(LoadMask, HalfWhiteHalfBlackPngShowsTheLeftHalfOfThePicture) {
    const gfx::Bitmap32 mask = LoadMask(EncodePng(HalfWhiteHalfBlack(16, 8)), kMaskPng);
    ASSERT_EQ(mask.width(), 16);
    gfx::Bitmap32 picture(64, 32, kRed);
    gfx::Bitmap32 frame(64, 32, kBlue);
    // The 16 x 8 mask stretches over the 64 x 32 frame, so its white half covers about x < 32. The
    // checks at 28 and 35 stay a few pixels from that edge, where the stretched halves may mix.
    DrawPictureLayer(picture, frame, frame.bounds(), true, &mask);
    EXPECT_EQ(frame.at(0, 16), kRed);
    EXPECT_EQ(frame.at(28, 16), kRed);
    EXPECT_EQ(frame.at(35, 16), kBlue);
    EXPECT_EQ(frame.at(63, 16), kBlue);
}

TEST(LoadMask, TransparentPartsOfAPngMaskAreBlack) {
    gfx::Bitmap32 file(2, 1, kWhite);
    // Alpha 0 with white colour bits: the test expects the colour to be dropped and the pixel to
    // come out opaque black.
    file.at(1, 0) = 0x00FFFFFFu;
    const gfx::Bitmap32 mask = LoadMask(EncodePng(file), kMaskPng);
    ASSERT_EQ(mask.width(), 2);
    EXPECT_EQ(mask.at(0, 0), kWhite);
    EXPECT_EQ(mask.at(1, 0), gfx::kOpaqueBlack);
}

TEST(LoadMask, BmpMaskKeepsItsGreys) {
    gfx::Bitmap32 file(3, 2, 0xFF404040u);
    file.at(2, 1) = 0xFFC0C0C0u;
    const gfx::Bitmap32 mask = LoadMask(EncodeBmp24(file), kMaskBmp);
    EXPECT_EQ(mask, file);
}

TEST(LoadMask, UndecodableMaskIsEmpty) {
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
    // Each mask kind is tried on the same bytes; the kind is streamed so that a failure names it.
    for (int kind : {kMaskBmp, kMaskPng, kMaskGif}) EXPECT_TRUE(LoadMask(junk, kind).empty()) << kind;
    EXPECT_TRUE(LoadMask({}, kMaskPng).empty());
}

TEST(LoadLogo, KeyColourAndNoColourFromAPngWithTransparency) {
    gfx::Bitmap32 file(3, 1, gfx::kOpaqueBlack);
    file.at(1, 0) = kRed;
    file.at(2, 0) = 0x00000000u;  // transparent in the file
    // 0x000000 asks for black as the key colour; kNoColor below asks for no key.
    const auto keyed = LoadLogo(EncodePng(file), ".png", 0x000000);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->at(0, 0), 0u);  // black key: black pixels vanish
    EXPECT_EQ(keyed->at(1, 0), kRed);
    EXPECT_EQ(keyed->at(2, 0), 0u);  // transparent: the fill, the key again
    const auto unkeyed = LoadLogo(EncodePng(file), ".png", kNoColor);
    ASSERT_TRUE(unkeyed);
    EXPECT_EQ(unkeyed->at(0, 0), gfx::kOpaqueBlack);
    EXPECT_EQ(unkeyed->at(2, 0), kWhite);  // transparent regions come out white
}

TEST(LoadLogo, UndecodableLogoIsNone) {
    const std::vector<uint8_t> junk(40, 0x5A);
    EXPECT_FALSE(LoadLogo(junk, ".png", kNoColor));
}

}  // namespace
}  // namespace compose
