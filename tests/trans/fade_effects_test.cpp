// Crossfade, Fade To Black and the fade unfolds: frames, weights and the pixels they mix.

#include "trans/fade_effects.h"

#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "trans/bitmap_painter.h"
#include "trans_test_support.h"

namespace {

using gfx::Bitmap32;
using gfx::Rect;
using trans::PaintCall;
using trans::Ramp;
using trans::Surface;
using trans_test::Record;

// Pictures whose alpha varies, so a fade that ignored or mixed alpha the wrong way shows.
trans::TransitionPictures TranslucentPictures(int w, int h) {
    auto p = trans_test::MakePictures(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.OldPicture.at(x, y) = (p.OldPicture.at(x, y) & 0x00FFFFFFu) | (gfx::Pixel((x * 7 + y) & 0xFF) << 24);
            p.NewPicture.at(x, y) = (p.NewPicture.at(x, y) & 0x00FFFFFFu) | (gfx::Pixel((x + y * 5) & 0xFF) << 24);
        }
    }
    return p;
}

// Runs an effect on a screen and keeps the screen after every frame.
struct Screens {
    std::vector<Bitmap32> frames;
    trans::TransitionPictures pictures;
    Bitmap32 oldPicture, newPicture;  // as they were before the run
};

Screens RunScreens(int effect, trans::TransitionPictures pictures, int steps) {
    Screens out;
    out.oldPicture = pictures.OldPicture;
    out.newPicture = pictures.NewPicture;
    Bitmap32 screen = pictures.OldPicture;
    struct Keeper final : trans::BitmapPainter {
        using BitmapPainter::BitmapPainter;
        std::vector<Bitmap32>* frames = nullptr;
        void EndFrame() override { frames->push_back(target()); }
    } painter(screen);
    painter.frames = &out.frames;
    trans::TransitionFlags flags;
    trans::InstantFrameClock clock;
    trans_test::ScriptedRandom random;
    trans::RunTransition({effect, 9, steps}, pictures, {flags, clock, painter, random});
    out.pictures = std::move(pictures);
    return out;
}

Bitmap32 Opaque(Bitmap32 b) {
    gfx::SetAlpha(b, 255);
    return b;
}

// The frame composed the plain way, in two passes over the whole picture.
Bitmap32 TwoPass(const Bitmap32& under, const Bitmap32& over, int weight) {
    Bitmap32 out = under;
    gfx::Blend(out, 0, 0, over, uint8_t(weight));
    return out;
}

TEST(FadeEffects, FrameCountsFollowTheWeightStep) {
    struct Row {
        int effect, steps;
        size_t frames;
    };
    const Row rows[] = {
        {115, 200, 84},  // d = 3: V = 3 .. 252
        {115, 800, 254},  // d = 0 becomes 1
        {116, 200, 84},
        {115, 4, 1},  // d = 191: V = 191 only
        {116, 6, 2},  // d = 127: V = 127 (black) and 254
    };
    for (const auto& row : rows) {
        const auto r = Record(row.effect, 8, 6, row.steps);
        ASSERT_EQ(r.frames().size(), row.frames) << row.effect << " s=" << row.steps;
        for (const auto& frame : r.frames()) {
            EXPECT_EQ(frame, (std::vector<PaintCall>{{Surface::Scratch, {0, 0, 8, 6}, {0, 0, 8, 6}}}));
        }
    }
}

TEST(FadeEffects, CrossfadeMixesTheNewPictureInByWeightV) {
    const auto run = RunScreens(115, TranslucentPictures(37, 11), 200);
    ASSERT_EQ(run.frames.size(), 84u);
    // The new picture counts as opaque; the old one keeps its alpha under the mix.
    const Bitmap32 newOpaque = Opaque(run.newPicture);
    for (size_t k : {size_t(1), size_t(42), size_t(84)}) {
        const int V = 3 * int(k);
        EXPECT_EQ(run.frames[k - 1], TwoPass(run.oldPicture, newOpaque, V)) << "V = " << V;
    }
    EXPECT_EQ(run.frames[0].at(5, 5), gfx::BlendPixel(run.oldPicture.at(5, 5), newOpaque.at(5, 5), 3));
}

TEST(FadeEffects, FadeToBlackDarkensTheOldPictureThenBrightensTheNewOne) {
    const auto run = RunScreens(116, TranslucentPictures(37, 11), 200);
    ASSERT_EQ(run.frames.size(), 84u);
    const Bitmap32 black(37, 11, 0);
    const Bitmap32 oldOpaque = Opaque(run.oldPicture), newOpaque = Opaque(run.newPicture);
    EXPECT_EQ(run.frames[0], TwoPass(black, oldOpaque, 249));    // V = 3
    EXPECT_EQ(run.frames[41], TwoPass(black, oldOpaque, 3));     // V = 126
    EXPECT_EQ(run.frames[42], TwoPass(black, newOpaque, 4));     // V = 129: 2 V - 254
    EXPECT_EQ(run.frames[83], TwoPass(black, newOpaque, 250));   // V = 252
    EXPECT_EQ(run.frames[83].at(0, 0), gfx::BlendPixel(0, newOpaque.at(0, 0), 250));
}

TEST(FadeEffects, FadeToBlackFrameOfWeightZeroIsBlack) {
    const auto run = RunScreens(116, trans_test::MakePictures(8, 6), 6);  // V = 127: 2 V - 254 = 0
    ASSERT_EQ(run.frames.size(), 2u);
    EXPECT_EQ(run.frames[0], Bitmap32(8, 6, 0));
}

TEST(FadeRamp, LinearFromOpaqueRoundedUp) {
    const auto left = trans::RampAlphas(Ramp::OpaqueLeft, 80);
    ASSERT_EQ(left.size(), 80u);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 252);  // ceil(78 * 255 / 79) = ceil(251.77)
    EXPECT_EQ(left[78], 4);   // ceil(255 / 79) = ceil(3.23)
    EXPECT_EQ(left[79], 0);
    const auto right = trans::RampAlphas(Ramp::OpaqueRight, 80);
    for (size_t i = 0; i < 80; ++i) EXPECT_EQ(right[i], left[79 - i]) << i;
    EXPECT_EQ(trans::RampAlphas(Ramp::OpaqueTop, 3), (std::vector<uint8_t>{255, 128, 0}));
    EXPECT_EQ(trans::RampAlphas(Ramp::OpaqueBottom, 2), (std::vector<uint8_t>{0, 255}));
    // One pixel has no slope: it is opaque instead of a division by zero.
    EXPECT_EQ(trans::RampAlphas(Ramp::OpaqueLeft, 1), (std::vector<uint8_t>{255}));
}

TEST(FadeUnfold, FromLeftWipesAndBlendsABandAhead) {
    // 800 x 600, s = 200: the wipe covers [4(k - 1), 4k) and the band [4k, 4k + 80) in frame k.
    const auto r = Record(117, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 200u);
    for (int k : {1, 2, 100, 180, 190, 199, 200}) {
        std::vector<PaintCall> want{{Surface::New, {4 * (k - 1), 0, 4 * k, 600}, {4 * (k - 1), 0, 4 * k, 600}}};
        const Rect band{4 * k, 0, std::min(800, 4 * k + 80), 600};
        if (!band.empty()) want.push_back({Surface::Scratch, band, band});
        EXPECT_EQ(r.frames()[size_t(k - 1)], want) << "frame " << k;
    }
}

TEST(FadeUnfold, OtherDirectionsMirrorIt) {
    struct Row {
        int effect;
        size_t frames;
        std::vector<PaintCall> first;
    };
    const Row rows[] = {
        {118, 201, {{Surface::New, {796, 0, 800, 600}, {796, 0, 800, 600}}, {Surface::Scratch, {716, 0, 796, 600}, {716, 0, 796, 600}}}},
        {119, 200, {{Surface::New, {0, 0, 800, 3}, {0, 0, 800, 3}}, {Surface::Scratch, {0, 3, 800, 63}, {0, 3, 800, 63}}}},
        {120, 201, {{Surface::New, {0, 597, 800, 600}, {0, 597, 800, 600}}, {Surface::Scratch, {0, 537, 800, 597}, {0, 537, 800, 597}}}},
    };
    for (const auto& row : rows) {
        const auto r = Record(row.effect, 800, 600, 200);
        ASSERT_EQ(r.frames().size(), row.frames) << row.effect;
        EXPECT_EQ(r.frames().front(), row.first) << row.effect;
    }
}

// The band's pixels: the new picture over the old one, by the ramp's alpha for its offset.
void ExpectBand(const Screens& run, size_t frame, const Rect& band, Ramp ramp, int length) {
    const auto alphas = trans::RampAlphas(ramp, length);
    const bool alongRows = ramp == Ramp::OpaqueLeft || ramp == Ramp::OpaqueRight;
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = band.left; x < band.right; ++x) {
            const int offset = alongRows ? x - band.left : y - band.top;
            const gfx::Pixel over = (run.newPicture.at(x, y) & 0x00FFFFFFu) | (gfx::Pixel(alphas[size_t(offset)]) << 24);
            ASSERT_EQ(run.frames[frame - 1].at(x, y), gfx::BlendPixel(run.oldPicture.at(x, y), over))
                << "frame " << frame << " at " << x << "," << y;
        }
    }
}

TEST(FadeUnfold, BandBlendsByTheRampAndACutBandShowsTheRampsStart) {
    // 200 x 20, s = 20: steps of 10, band 20 wide.
    const auto run = RunScreens(117, TranslucentPictures(200, 20), 20);
    ASSERT_EQ(run.frames.size(), 20u);
    ExpectBand(run, 5, {50, 0, 70, 20}, Ramp::OpaqueLeft, 20);
    ExpectBand(run, 19, {190, 0, 200, 20}, Ramp::OpaqueLeft, 20);  // cut: alphas 255 .. of the first 10
    // Behind the band the wipe shows the new picture, ahead of it the old one is untouched.
    EXPECT_EQ(run.frames[4].at(49, 3), run.newPicture.at(49, 3));
    EXPECT_EQ(run.frames[4].at(70, 3), run.oldPicture.at(70, 3));

    const auto up = RunScreens(119, TranslucentPictures(20, 200), 20);
    ExpectBand(up, 5, {0, 50, 20, 70}, Ramp::OpaqueTop, 20);
}

// Told that the new picture is opaque, the bands that fade from row to row blend its rows at the
// row's alpha directly: the frames must not change by it, with the band whole or cut at the edge.
TEST(FadeUnfold, OpaqueNewPictureGivesTheSameFrames) {
    for (int effect : {117, 118, 119, 120}) {
        auto plain = TranslucentPictures(30, 40);
        plain.NewPicture = Opaque(plain.NewPicture);
        auto told = plain;
        told.newOpaque = true;
        const auto want = RunScreens(effect, std::move(plain), 7);
        const auto got = RunScreens(effect, std::move(told), 7);
        ASSERT_EQ(got.frames.size(), want.frames.size()) << effect;
        for (size_t k = 0; k < want.frames.size(); ++k) EXPECT_EQ(got.frames[k], want.frames[k]) << effect << " frame " << k + 1;
    }
}

TEST(FadeUnfold, OnePixelBandIsOpaqueAndTheRunGoesOn) {
    // 10 x 10, s = 5: the band is ceil(1) = 1 pixel long, its ramp would divide by zero. It shows
    // the new picture as it is (made opaque) next to the wipe's first strip, and the run keeps
    // all of its frames.
    struct Row {
        int effect;
        size_t frames;
        Rect band;  // in frame 1
    };
    const Row rows[] = {
        {117, 5, {2, 0, 3, 10}},
        {118, 6, {7, 0, 8, 10}},
        {119, 5, {0, 2, 10, 3}},
        {120, 6, {0, 7, 10, 8}},
    };
    for (const auto& row : rows) {
        const auto run = RunScreens(row.effect, TranslucentPictures(10, 10), 5);
        ASSERT_EQ(run.frames.size(), row.frames) << row.effect;
        for (int y = row.band.top; y < row.band.bottom; ++y) {
            for (int x = row.band.left; x < row.band.right; ++x) {
                EXPECT_EQ(run.frames[0].at(x, y), run.newPicture.at(x, y) | 0xFF000000u)
                    << row.effect << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(run.frames.back(), run.newPicture) << row.effect;
    }
}

}  // namespace
