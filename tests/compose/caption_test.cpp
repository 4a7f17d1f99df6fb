#include "gfx/compose/caption.h"

#include <gtest/gtest.h>

#include "tests/text/fake_text_renderer.h"

namespace compose {
namespace {

using text::testing::BlockFont;

constexpr gfx::Pixel kGround = 0xFF336699u;
constexpr ColorRef kYellowRef = 0x0000FFFF;
constexpr gfx::Pixel kYellow = 0xFFFFFF00u;
constexpr ColorRef kGreenRef = 0x00008000;
constexpr gfx::Pixel kGreen = 0xFF008000u;

// 9 pt in the block font: characters 6 x 12 pixels in 14-pixel lines, ink from the second row.
OverlayText TwoLines() {
    OverlayText t;
    t.text = "abc\r\nabcdefgh";  // 48 x 28
    t.colour = kYellowRef;
    t.boxColour = kGreenRef;
    t.points = 9;
    t.place = {kBottomCentre, 50, 50};
    return t;
}

class Caption : public ::testing::Test {
protected:
    BlockFont font;
    TextContext context{&font, {}, 96};
    gfx::Bitmap32 frame{800, 600, kGround};
};

TEST_F(Caption, BlockSitsAtItsPlaceWithAFivePixelBox) {
    const gfx::Rect g = DrawOverlayText(frame, TwoLines(), context);
    // Bottom-centre, margins 50: bottom 50 above the frame's, centred plus 50 to the right.
    EXPECT_EQ(g, (gfx::Rect{426, 522, 474, 550}));
    EXPECT_EQ(frame.at(421, 517), kGreen);
    EXPECT_EQ(frame.at(478, 554), kGreen);
    EXPECT_EQ(frame.at(420, 530), kGround);
    EXPECT_EQ(frame.at(479, 530), kGround);
    EXPECT_EQ(frame.at(450, 516), kGround);
    EXPECT_EQ(frame.at(450, 555), kGround);
    // Text: line 1 "abc" inks columns 426..443 from row 523, line 2 the full width from row 537.
    EXPECT_EQ(frame.at(426, 523), kYellow);
    EXPECT_EQ(frame.at(443, 534), kYellow);
    EXPECT_EQ(frame.at(444, 530), kGreen);
    EXPECT_EQ(frame.at(473, 537), kYellow);
    EXPECT_EQ(frame.at(426, 522), kGreen);  // the cell row above the ink
}

TEST_F(Caption, TransparentMeansNoBox) {
    OverlayText t = TwoLines();
    t.transparent = true;
    DrawOverlayText(frame, t, context);
    EXPECT_EQ(frame.at(421, 517), kGround);
    EXPECT_EQ(frame.at(444, 530), kGround);
    EXPECT_EQ(frame.at(426, 523), kYellow);
}

TEST_F(Caption, FontSettingsReachTheRenderer) {
    OverlayText t = TwoLines();
    t.font = "";
    t.style = text::kBold | text::kItalic;
    t.points = 12;
    DrawOverlayText(frame, t, context);
    EXPECT_EQ(font.lastFont.EffectiveName(), "Verdana");
    EXPECT_EQ(font.lastFont.style, unsigned(text::kBold | text::kItalic));
    EXPECT_EQ(font.lastFont.points, 12);
    t.antialias = true;
    DrawOverlayText(frame, t, context);
    EXPECT_EQ(font.lastFont.points, 24);  // supersampled at twice the size
}

TEST_F(Caption, ShadowIsABlackCopyOnePixelRightAndDown) {
    for (bool antialias : {false, true}) {
        gfx::Bitmap32 target(200, 100, kGround);
        OverlayText t;
        t.text = "ab\r\nab";  // 12 x 28
        t.colour = kYellowRef;
        t.points = 9;
        t.place = {kTopLeft, 20, 10};
        t.transparent = true;
        t.shadow = true;
        t.antialias = antialias;
        DrawOverlayText(target, t, context);
        for (int line = 0; line < 2; ++line) {
            const int top = 10 + 14 * line;
            EXPECT_EQ(target.at(25, top + 5), kYellow) << antialias;
            EXPECT_EQ(target.at(32, top + 5), gfx::kOpaqueBlack) << antialias;  // just right of the text
            EXPECT_EQ(target.at(33, top + 5), kGround) << antialias;
            EXPECT_EQ(target.at(19, top + 5), kGround) << antialias;
        }
    }
}

TEST_F(Caption, AntialiasedEdgesArePartlyCovered) {
    OverlayText t = TwoLines();
    t.antialias = true;
    t.transparent = true;
    t.colour = 0x00FFFFFF;
    const gfx::Rect g = DrawOverlayText(frame, t, context);
    // The block font's ink starts on the second row of the double-size drawing: half coverage.
    const gfx::Pixel edge = frame.at(g.left, g.top);
    EXPECT_GT(gfx::RedOf(edge), gfx::RedOf(kGround));
    EXPECT_LT(gfx::RedOf(edge), 255);
    EXPECT_EQ(frame.at(g.left, g.top + 1), 0xFFFFFFFFu);
}

TEST_F(Caption, EmptyCaptionDrawsNothing) {
    OverlayText t = TwoLines();
    t.text.clear();
    DrawItemCaption(frame, t, context);
    EXPECT_EQ(frame, gfx::Bitmap32(800, 600, kGround));
    EXPECT_EQ(font.renderCalls, 0);
    DrawItemCaption(frame, TwoLines(), context);
    EXPECT_EQ(frame.at(426, 523), kYellow);
}

}  // namespace
}  // namespace compose
