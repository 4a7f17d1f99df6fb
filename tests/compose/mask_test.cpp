/*
 * Tests the mask helpers: the file extension picked by mask kind, and how PrepareMask treats a
 * decoded bitmap for each kind.
 */
#include "gfx/compose/mask.h"

#include <gtest/gtest.h>

namespace compose {
namespace {

TEST(MaskFileExtension, ByKind) {
    EXPECT_EQ(MaskFileExtension(0), ".bmp");
    EXPECT_EQ(MaskFileExtension(1), ".png");
    EXPECT_EQ(MaskFileExtension(2), ".gif");
    // Kind 200 also gets ".gif", like kind 2.
    EXPECT_EQ(MaskFileExtension(200), ".gif");
}

TEST(PrepareMask, PngAndGifAreDrawnOverBlackAndMadeOpaque) {
    gfx::Bitmap32 decoded(3, 1);
    decoded.at(0, 0) = 0xFFFFFFFFu;
    decoded.at(1, 0) = 0x00FFFFFFu;  // transparent white: hides the picture
    decoded.at(2, 0) = 0x80FFFFFFu;  // half-transparent white: about half opacity
    for (int kind : {kMaskPng, kMaskGif}) {
        const gfx::Bitmap32 mask = PrepareMask(decoded, kind);
        EXPECT_EQ(mask.at(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(mask.at(1, 0), 0xFF000000u);
        // Alpha 0x80 over black scales white to 0x80 in each channel: 255 x 128 / 255 = 128.
        EXPECT_EQ(mask.at(2, 0), 0xFF808080u);
    }
}

TEST(PrepareMask, BmpIsTakenAsDecoded) {
    gfx::Bitmap32 decoded(2, 1, 0xFF404040u);
    decoded.at(1, 0) = 0x40FFFFFFu;
    EXPECT_EQ(PrepareMask(decoded, kMaskBmp), decoded);
}

}  // namespace
}  // namespace compose
