#include "gfx/compose/logo.h"

#include <gtest/gtest.h>

namespace compose {
namespace {

// A 4 x 1 logo file: black, white, a half-transparent red and a fully transparent pixel.
gfx::Bitmap32 LogoFile() {
    gfx::Bitmap32 file(4, 1);
    file.at(0, 0) = 0xFF000000u;
    file.at(1, 0) = 0xFFFFFFFFu;
    file.at(2, 0) = 0x80FF0000u;
    file.at(3, 0) = 0x00123456u;
    return file;
}

TEST(PrepareLogo, BlackKeyMakesBlackPixelsTransparent) {
    const gfx::Bitmap32 logo = PrepareLogo(LogoFile(), 0x00000000u);
    EXPECT_EQ(logo.at(0, 0), 0u);            // key colour: fully transparent
    EXPECT_EQ(logo.at(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(logo.at(2, 0), 0xFF800000u);   // red over the black fill, opaque
    EXPECT_EQ(logo.at(3, 0), 0u);            // a transparent pixel shows the fill: the key again
}

TEST(PrepareLogo, NoKeyLeavesEverythingOpaqueOverWhite) {
    const gfx::Bitmap32 logo = PrepareLogo(LogoFile(), kNoColor);
    EXPECT_EQ(logo.at(0, 0), 0xFF000000u);
    EXPECT_EQ(logo.at(1, 0), 0xFFFFFFFFu);   // white stays, although "no colour" fills with white
    EXPECT_EQ(logo.at(2, 0), 0xFFFF7F7Fu);   // half red over white
    EXPECT_EQ(logo.at(3, 0), 0xFFFFFFFFu);   // transparent parts of the file come out white
}

TEST(PrepareLogo, KeyIsMatchedExactlyAndMayBeASystemColour) {
    gfx::Bitmap32 file(2, 1);
    file.at(0, 0) = 0xFFF0F0F0u;
    file.at(1, 0) = 0xFFF0F0F1u;
    const gfx::Bitmap32 logo = PrepareLogo(file, 0x8000000Fu, [](int) { return MakeColorRef(0xF0, 0xF0, 0xF0); });
    EXPECT_EQ(logo.at(0, 0), 0u);
    EXPECT_EQ(logo.at(1, 0), 0xFFF0F0F1u);
}

TEST(StampLogo, BlendsUnscaledAtItsPlace) {
    Logo logo{gfx::Bitmap32(100, 50, 0xFFFF0000u), {kBottomRight, 10, 20}};
    logo.bitmap.at(0, 0) = 0;  // a keyed-out pixel
    gfx::Bitmap32 frame(800, 600, 0xFF0000FFu);
    StampLogo(frame, logo);
    // Code 4 with margins 10 and 20 on 800 x 600: (690, 530, 790, 580).
    EXPECT_EQ(frame.at(690, 530), 0xFF0000FFu);  // the transparent pixel
    EXPECT_EQ(frame.at(691, 530), 0xFFFF0000u);
    EXPECT_EQ(frame.at(789, 579), 0xFFFF0000u);
    EXPECT_EQ(frame.at(790, 579), 0xFF0000FFu);
    EXPECT_EQ(frame.at(789, 580), 0xFF0000FFu);
    EXPECT_EQ(frame.at(689, 540), 0xFF0000FFu);
}

TEST(StampLogo, UnknownPositionCodeCentres) {
    const gfx::Bitmap32 mark(2, 2, 0xFFFFFFFFu);
    gfx::Bitmap32 nine(10, 10, gfx::kOpaqueBlack), six(10, 10, gfx::kOpaqueBlack);
    StampLogo(nine, Logo{mark, {9, 1, 1}});
    StampLogo(six, Logo{mark, {kCentre, 1, 1}});
    EXPECT_EQ(nine, six);
    EXPECT_EQ(six.at(5, 5), 0xFFFFFFFFu);  // (10 - 2) div 2 + 1 = 5
    EXPECT_EQ(six.at(4, 4), gfx::kOpaqueBlack);
}

TEST(StampLogo, NoLogoNoChange) {
    gfx::Bitmap32 frame(10, 10, 0xFF123456u);
    StampLogo(frame, Logo{});
    EXPECT_EQ(frame, gfx::Bitmap32(10, 10, 0xFF123456u));
}

}  // namespace
}  // namespace compose
