#include "gfx/compose/transparent_colour.h"

#include <gtest/gtest.h>

namespace compose {
namespace {

TEST(ClearTransparentColour, KeyPixelsTakeTheBackgroundColourWithAlphaZero) {
    gfx::Bitmap32 frame(3, 1);
    frame.at(0, 0) = 0xFF00FF00u;  // the key, green
    frame.at(1, 0) = 0xFF00FE00u;  // almost the key
    frame.at(2, 0) = 0x0000FF00u;  // the key colour but not opaque: not equal as a pixel
    ClearTransparentColour(frame, MakeColorRef(0, 255, 0), MakeColorRef(0x11, 0x22, 0x33));
    EXPECT_EQ(frame.at(0, 0), 0x00112233u);
    EXPECT_EQ(frame.at(1, 0), 0xFF00FE00u);
    EXPECT_EQ(frame.at(2, 0), 0x0000FF00u);
}

TEST(ClearTransparentPixels, AlphaZeroTakesTheBackgroundColourAndTheRestTurnsOpaque) {
    gfx::Bitmap32 frame(3, 1);
    frame.at(0, 0) = 0x00000000u;
    frame.at(1, 0) = 0x00FF00FFu;
    frame.at(2, 0) = 0x01FF00FFu;
    ClearTransparentPixels(frame, MakeColorRef(0x11, 0x22, 0x33));
    EXPECT_EQ(frame.at(0, 0), 0x00112233u);
    EXPECT_EQ(frame.at(1, 0), 0x00112233u);
    EXPECT_EQ(frame.at(2, 0), 0xFFFF00FFu);
}

}  // namespace
}  // namespace compose
