/*
 * Tests ComposeFrame, ComposeBackdrop, PreparePicture and PrepareGifPicture. The fixture builds a
 * 200 x 100 request with a grey background, a 10 x 10 blue logo at the bottom right and a
 * block-font caption at the top left. The tests expect the layers in order: background, then the
 * picture (masked, or see-through for a GIF), then the logo and caption. Each test changes only
 * the request fields it examines.
 */
#include "gfx/compose/frame.h"

#include <gtest/gtest.h>

#include "gfx/image_effects.h"
#include "tests/compose/scripted_random.h"
#include "tests/text/fake_text_renderer.h"

namespace compose {
namespace {

using testing::ScriptedRandom;
using text::testing::BlockFont;

constexpr gfx::Pixel kGround = 0xFF202020u;
constexpr gfx::Pixel kRed = 0xFFFF0000u;
constexpr gfx::Pixel kWhite = 0xFFFFFFFFu;
constexpr gfx::Pixel kLogoBlue = 0xFF0000FFu;

class Frame : public ::testing::Test {
protected:
    // The request holds pointers to the fixture's own members, so they live as long as each test.
    // Tests reassign request fields instead of rebuilding it.
    Frame() {
        caption.text = "hi";
        caption.colour = 0x00FFFFFF;
        caption.points = 9;  // 12 x 14 block
        caption.place = {kTopLeft, 2, 3};
        caption.transparent = true;
        request.width = 200;
        request.height = 100;
        request.background = &background;
        request.logo = &logo;
        request.text = {&font, {}, 96};
        request.sizeMode = kSizeOwnCentred;
        request.caption = &caption;
    }

    gfx::Bitmap32 background{200, 100, kGround};
    // With zero margins at the bottom right, the logo covers columns 190..199 and rows 90..99.
    Logo logo{gfx::Bitmap32(10, 10, kLogoBlue), {kBottomRight, 0, 0}};
    BlockFont font;
    OverlayText caption;
    FrameRequest request;
};

TEST_F(Frame, PictureOnTheBackgroundWithLogoAndCaptionOnTop) {
    gfx::Bitmap32 picture(40, 20, kRed);
    ScriptedRandom random;
    const ComposedFrame out = ComposeFrame(request, picture, random);
    // Centring 40 x 20 in 200 x 100 gives left (200 - 40) / 2 = 80 and top (100 - 20) / 2 = 40.
    // The right and bottom edges are exclusive.
    EXPECT_EQ(out.placement, (gfx::Rect{80, 40, 120, 60}));
    EXPECT_TRUE(random.asked.empty());
    EXPECT_EQ(out.frame.at(80, 40), kRed);
    EXPECT_EQ(out.frame.at(119, 59), kRed);
    EXPECT_EQ(out.frame.at(79, 40), kGround);
    // (195, 95) lies inside the logo, while (189, 95) lies one column left of it.
    EXPECT_EQ(out.frame.at(195, 95), kLogoBlue);
    EXPECT_EQ(out.frame.at(189, 95), kGround);
    EXPECT_EQ(out.frame.at(2, 4), kWhite);   // caption ink at (2, 3) plus the block font's blank row
    // The two 6-pixel cells of "hi" span columns 2..13, so column 14 is ground again.
    EXPECT_EQ(out.frame.at(13, 15), kWhite);
    EXPECT_EQ(out.frame.at(14, 15), kGround);
}

TEST_F(Frame, OverlaysLieAboveThePicture) {
    gfx::Bitmap32 picture(10, 10, kRed);
    // Stretching covers the whole frame, yet the logo and caption still show, which proves they
    // are drawn after the picture.
    request.sizeMode = kSizeStretch;
    ScriptedRandom random;
    const ComposedFrame out = ComposeFrame(request, picture, random);
    EXPECT_EQ(out.frame.at(195, 95), kLogoBlue);
    EXPECT_EQ(out.frame.at(2, 4), kWhite);
    EXPECT_EQ(out.frame.at(100, 50), kRed);
}

TEST_F(Frame, RandomPlacementIsTheOnlyDraw) {
    gfx::Bitmap32 picture(40, 20, kRed);
    request.sizeMode = kSizeOwnRandom;
    ScriptedRandom random({7, 9});
    const ComposedFrame out = ComposeFrame(request, picture, random);
    // The bounds are the free room in each direction, 200 - 40 = 160 and 100 - 20 = 80. The draws
    // 7 and 9 become the left and top unchanged.
    EXPECT_EQ(random.asked, (std::vector<int>{160, 80}));
    EXPECT_EQ(out.placement, (gfx::Rect{7, 9, 47, 29}));
    EXPECT_EQ(out.frame.at(46, 28), kRed);
}

TEST_F(Frame, GifTransparencyShowsTheBackgroundAndTheBackdropHasNoPicture) {
    gfx::Bitmap32 firstFrame(40, 20, kRed);
    firstFrame.at(0, 0) = 0;  // where the GIF is see-through
    // A see-through pixel takes the given colour with alpha 0: MakeColorRef(1, 2, 3) becomes
    // 0x00010203.
    gfx::Bitmap32 picture = PrepareGifPicture(firstFrame, true, MakeColorRef(1, 2, 3), 0);
    EXPECT_EQ(picture.at(0, 0), 0x00010203u);

    request.isGif = true;
    ScriptedRandom random;
    const ComposedFrame out = ComposeFrame(request, picture, random);
    // (80, 40) is the picture's see-through corner, so the background shows there.
    EXPECT_EQ(out.frame.at(80, 40), kGround);
    EXPECT_EQ(out.frame.at(100, 50), kRed);

    // The backdrop is the background with the logo and caption on top but no picture.
    const gfx::Bitmap32 backdrop = ComposeBackdrop(request);
    EXPECT_EQ(backdrop.at(100, 50), kGround);
    EXPECT_EQ(backdrop.at(195, 95), kLogoBlue);
    EXPECT_EQ(backdrop.at(2, 4), kWhite);
}

TEST_F(Frame, MaskedPictureOutsideTheMaskShowsTheBackground) {
    gfx::Bitmap32 picture(40, 20, kRed);
    gfx::Bitmap32 mask(40, 20, gfx::kOpaqueBlack);
    // The mask is white on picture columns 0..19 and black on 20..39. Placed at 80, frame column
    // 99 is picture column 19 and column 100 is picture column 20.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) mask.at(x, y) = kWhite;
    request.mask = &mask;
    ScriptedRandom random;
    const ComposedFrame out = ComposeFrame(request, picture, random);
    EXPECT_EQ(out.frame.at(99, 50), kRed);
    EXPECT_EQ(out.frame.at(100, 50), kGround);
}

TEST_F(Frame, MissingBackgroundAndOverlaysLeaveBlack) {
    // A 10 x 10 picture fitted into 30 x 20 becomes 20 x 20 with left (30 - 20) / 2 = 5. With no
    // background, the rest stays black.
    FrameRequest bare;
    bare.width = 30;
    bare.height = 20;
    gfx::Bitmap32 picture(10, 10, kRed);
    ScriptedRandom random;
    const ComposedFrame out = ComposeFrame(bare, picture, random);
    EXPECT_EQ(out.frame.at(0, 0), gfx::kOpaqueBlack);
    EXPECT_EQ(out.frame.at(15, 10), kRed);
    EXPECT_EQ(out.placement, (gfx::Rect{5, 0, 25, 20}));  // mode 0 fits
}

// A frame drawn in the memory of an old one (full of other pixels) is the frame drawn afresh: the
// background reaches every pixel the picture does not cover, wherever the picture lands.
TEST_F(Frame, ARecycledFrameComesOutAsAFreshOne) {
    // Every pixel differs from its neighbours, so any misplaced or stale pixel would change the
    // comparison.
    gfx::Bitmap32 patterned(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) patterned.at(x, y) = gfx::MakePixel(255, uint8_t(x), uint8_t(y), uint8_t(x ^ y));
    gfx::Bitmap32 smallGround(150, 70, kGround);  // smaller than the frame: black beyond it
    gfx::Bitmap32 seeThrough(40, 20, kRed);
    seeThrough.at(3, 3) = 0;
    gfx::Bitmap32 mask(40, 20, kWhite);
    mask.at(5, 5) = gfx::kOpaqueBlack;

    struct Case {
        const char* name;
        int sizeMode;
        int pictureWidth, pictureHeight;
        const gfx::Bitmap32* background;
        bool isGif;
        const gfx::Bitmap32* mask;
        int recycledWidth, recycledHeight;
    };
    // Each case leaves the background visible in a different way: around the picture, in bars,
    // under transparency, under a mask, past a smaller background or with no background at all.
    const Case cases[] = {
        {"own size inside", kSizeOwnCentred, 40, 20, &patterned, false, nullptr, 200, 100},
        {"own size beyond every edge", kSizeOwnCentred, 300, 160, &patterned, false, nullptr, 200, 100},
        {"fitted, bars left and right", kSizeFit, 40, 40, &patterned, false, nullptr, 200, 100},
        {"stretched", kSizeStretch, 40, 20, &patterned, false, nullptr, 200, 100},
        {"smaller background", kSizeOwnCentred, 40, 20, &smallGround, false, nullptr, 200, 100},
        {"no background", kSizeOwnCentred, 40, 20, nullptr, false, nullptr, 200, 100},
        {"see-through GIF", kSizeOwnCentred, 40, 20, &patterned, true, nullptr, 200, 100},
        {"masked", kSizeOwnCentred, 40, 20, &patterned, false, &mask, 200, 100},
        {"recycled of another size", kSizeOwnCentred, 40, 20, &patterned, false, nullptr, 120, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        request.sizeMode = c.sizeMode;
        request.background = c.background;
        request.isGif = c.isGif;
        request.mask = c.mask;
        gfx::Bitmap32 picture(c.pictureWidth, c.pictureHeight, kRed);
        // The GIF case uses the picture with a transparent pixel at (3, 3) in place of the solid
        // one.
        if (c.isGif) picture = seeThrough;
        ScriptedRandom freshRandom, recycledRandom;
        const ComposedFrame fresh = ComposeFrame(request, picture, freshRandom);
        // The old frame is filled with a colour no layer paints, so any pixel left unpainted would
        // show. The last case passes a bitmap of another size entirely.
        const ComposedFrame recycled =
            ComposeFrame(request, picture, recycledRandom, gfx::Bitmap32(c.recycledWidth, c.recycledHeight, 0x12345678u));
        EXPECT_EQ(recycled.placement, fresh.placement);
        EXPECT_TRUE(recycled.frame == fresh.frame);
    }
}

TEST(PreparePicture, ColoursOverBlackThenEffectsInOrder) {
    gfx::Bitmap32 decoded(2, 2, kWhite);
    decoded.at(0, 0) = gfx::MakePixel(255, 10, 20, 200);
    decoded.at(1, 0) = 0;             // transparent in the file
    decoded.at(1, 1) = 0x80FF8040u;   // half transparent
    // With no effects, pixels are laid over black. Alpha 0 becomes black, and 0x80FF8040 at half
    // alpha halves each channel: FF to 80, 80 to 40 and 40 to 20.
    const gfx::Bitmap32 plain = PreparePicture(decoded, 0);
    EXPECT_EQ(plain.at(0, 0), gfx::MakePixel(255, 10, 20, 200));
    EXPECT_EQ(plain.at(1, 0), gfx::kOpaqueBlack);
    EXPECT_EQ(plain.at(1, 1), 0xFF804020u);

    // Mirror, then upside down, then grey: the top-left pixel ends bottom-right, grey
    // round(0.3 * 200 + 0.6 * 20 + 0.1 * 10) = 73 (blue weighs 0.3, red 0.1).
    const gfx::Bitmap32 all =
        PreparePicture(decoded, gfx::kEffectMirror | gfx::kEffectUpsideDown | gfx::kEffectGreyscale);
    EXPECT_EQ(all.at(1, 1), gfx::MakePixel(255, 73, 73, 73));
    // The pixel that was transparent at (1, 0) moves to (0, 0) after mirroring and to (0, 1) after
    // flipping, and black stays black in grey.
    EXPECT_EQ(all.at(0, 1), gfx::kOpaqueBlack);
    // The white pixel at (0, 1) moves to (1, 1) after mirroring and to (1, 0) after flipping.
    EXPECT_EQ(all.at(1, 0), kWhite);
}

TEST(PrepareGifPicture, SeeThroughPixelsTakeTheBackgroundColourBeforeTheEffects) {
    gfx::Bitmap32 firstFrame(2, 1, kRed);
    firstFrame.at(0, 0) = 0;
    // kNoColor gives white with alpha 0. It is put in before the mirror, so it ends at (1, 0).
    const gfx::Bitmap32 mirrored = PrepareGifPicture(firstFrame, true, kNoColor, gfx::kEffectMirror);
    EXPECT_EQ(mirrored.at(1, 0), 0x00FFFFFFu);
    EXPECT_EQ(mirrored.at(0, 0), kRed);
    // A GIF without transparency is opaque everywhere, uncovered parts black.
    const gfx::Bitmap32 opaque = PrepareGifPicture(firstFrame, false, kNoColor, 0);
    // Without transparency, the see-through pixel is laid over black like any other transparent
    // pixel.
    EXPECT_EQ(opaque.at(0, 0), gfx::kOpaqueBlack);
    EXPECT_EQ(opaque.at(1, 0), kRed);
}

}  // namespace
}  // namespace compose
