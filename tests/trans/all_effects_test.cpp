// What holds for every effect 1 to 120 at several sizes: paints stay inside the pictures, the run
// ends on the new picture, and the requests cut a run short within one frame.

#include <gtest/gtest.h>

#include <string>

#include "trans/bitmap_painter.h"
#include "trans/runner.h"
#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::PaintCall;

struct Size {
    int width, height, steps;
};

bool Inside(const Rect& r, int w, int h) { return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h; }

bool IsLineDrop(int effect) { return effect >= 65 && effect <= 68; }
bool IsBox(int effect) { return effect == 69 || effect == 70; }

// Applies paints to a screen and checks each one against the pictures' bounds; can raise a
// request when a given frame ends.
class CheckingPainter final : public trans::BitmapPainter {
public:
    CheckingPainter(gfx::Bitmap32& screen, int effect) : BitmapPainter(screen), effect_(effect) {}

    void Paint(const gfx::Bitmap32& source, const PaintCall& call) override {
        const int w = target().width(), h = target().height();
        EXPECT_TRUE(Inside(call.SourceRect, source.width(), source.height()) && Inside(call.DestRect, w, h))
            << "effect " << effect_ << " frame " << painted + 1;
        const bool sameSize = call.SourceRect.width() == call.DestRect.width() &&
                              call.SourceRect.height() == call.DestRect.height();
        const bool oneLine = call.SourceRect.width() == 1 || call.SourceRect.height() == 1;
        EXPECT_TRUE(sameSize || (IsLineDrop(effect_) && oneLine)) << "effect " << effect_;
        ++sincePaintedFrame;
        BitmapPainter::Paint(source, call);
    }
    void EndFrame() override {
        ++painted;
        sincePaintedFrame = 0;
        if (painted == requestAt && request) *request = true;
    }

    int painted = 0;
    int sincePaintedFrame = 0;  // paints after the last finished frame
    int requestAt = 0;
    std::atomic<bool>* request = nullptr;

private:
    int effect_;
};

class AllEffects : public ::testing::TestWithParam<int> {
protected:
    struct Outcome {
        gfx::Bitmap32 screen;
        int painted = 0;
        int trailingPaints = 0;
    };

    // Runs the effect; with `request` set, that flag is raised as frame 3 ends.
    Outcome Run(const Size& size, std::atomic<bool> trans::TransitionFlags::*request = nullptr,
                bool suppress = false) {
        auto pictures = trans_test::MakePictures(size.width, size.height);
        Outcome out{pictures.OldPicture};
        CheckingPainter painter(out.screen, GetParam());
        trans::TransitionFlags flags;
        flags.SuppressFinalPaint = suppress;
        if (request) {
            painter.request = &(flags.*request);
            painter.requestAt = 3;
        }
        trans::InstantFrameClock clock;
        trans_test::ScriptedRandom random;
        trans::RunTransition({GetParam(), 9, size.steps}, pictures, {flags, clock, painter, random});
        newPicture = pictures.NewPicture;
        out.painted = painter.painted;
        out.trailingPaints = painter.sincePaintedFrame;
        return out;
    }

    gfx::Bitmap32 newPicture;
};

const Size kSizes[] = {{800, 600, 200}, {333, 201, 32}, {333, 201, 7}, {9, 5, 4}, {1, 1, 4}};

TEST_P(AllEffects, StaysInsideThePicturesAndEndsOnTheNewPicture) {
    for (const auto& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " s=" + std::to_string(size.steps));
        const auto out = Run(size);
        // A box grows from or shrinks to the middle column: a picture one pixel wide has no frame.
        if (!(IsBox(GetParam()) && size.width < 2)) {
            EXPECT_GT(out.painted, 0);
        }
        EXPECT_EQ(out.screen, newPicture);
    }
}

TEST_P(AllEffects, SkipEndsWithinOneFrameOnTheNewPicture) {
    for (const auto& size : {kSizes[0], kSizes[1]}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const auto out = Run(size, &trans::TransitionFlags::SkipRequested);
        EXPECT_LE(out.painted, 4);
        EXPECT_EQ(out.screen, newPicture);
    }
}

TEST_P(AllEffects, StopWithoutFinalPaintLeavesTheLastFrame) {
    for (const auto& size : {kSizes[0], kSizes[1]}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const auto out = Run(size, &trans::TransitionFlags::StopRequested, true);
        EXPECT_LE(out.painted, 4);
        EXPECT_EQ(out.trailingPaints, 0);
        EXPECT_NE(out.screen, newPicture);  // cut short: the new picture is not complete yet
    }
}

// At 800 x 600 with s = 200 every step is a whole number of pixels, and the last frame shows the
// new picture everywhere except in the area that only the final paint completes: `pixels`
// pixels inside `bounds` (all of it unless given).
struct LeftOpen {
    Rect bounds;
    int pixels = -1;
};

LeftOpen LeftForTheFinalPaint(int effect) {
    switch (effect) {
        case 10: return {{799, 0, 800, 600}};   // the old right half stops half a step short
        case 59: return {{799, 599, 800, 600}}; // both combs stop one pixel short of that corner
        case 65: return {{797, 0, 800, 600}};   // the smear: the line left of it repeated
        case 66: return {{0, 0, 4, 600}};
        case 67: return {{0, 598, 800, 600}};
        case 68: return {{0, 0, 800, 3}};
        case 70: return {{396, 297, 404, 303}};  // the last box of the old picture
        case 101: return {{0, 0, 100, 9}};       // the block stops 9 rows below the top-left corner
        case 102: return {{299, 299, 401, 376}, 654};  // the trail misses parts of the middle
        default: return {};
    }
}

TEST_P(AllEffects, LastFrameShowsTheNewPictureAt800x600) {
    if (GetParam() == 115 || GetParam() == 116) {
        GTEST_SKIP() << "the fades mix by weight; their last frames are checked with their weights";
    }
    const LeftOpen open = LeftForTheFinalPaint(GetParam());
    const auto out = Run({800, 600, 200}, nullptr, true);
    int wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (out.screen.at(x, y) == newPicture.at(x, y)) continue;
            ++(open.bounds.contains(x, y) ? wrongInside : wrongOutside);
        }
    }
    EXPECT_EQ(wrongOutside, 0);
    EXPECT_EQ(wrongInside, open.pixels >= 0 ? open.pixels : open.bounds.width() * open.bounds.height());
}

INSTANTIATE_TEST_SUITE_P(Effects1To120, AllEffects, ::testing::Range(1, 121),
                         [](const ::testing::TestParamInfo<int>& info) { return "Effect" + std::to_string(info.param); });

}  // namespace

namespace {

// Frames at 800 x 600 with s = 200: the most steps of any mover, as the member tables give them
// (line drops: one fewer, the last step is not shown).
TEST(EffectFrameCounts, At800x600With200Steps) {
    const int want[69] = {
        0,
        200, 200, 200, 200, 200, 200, 200, 200, 200, 201,  // 1-10: Door Open's second strip s + 1
        200, 200, 200, 650, 200, 650, 200, 200, 650, 650,  // 14, 16, 19, 20: s + 9 (s div 4)
        200, 200,                                          // 21-22
        200, 201, 200, 201, 200, 201, 201, 201, 201, 201,  // 23-32
        202, 201, 201, 1100, 201, 1100, 201, 201, 470, 470,  // 33: s + 2; 36, 38: s + 9 (s div 2); 41-42: s + 1.35 s
        200, 200, 400, 400,                                // 43-46: m = 200
        400, 401, 401, 400, 201,                           // 47-51
        400, 401, 401, 400, 201,                           // 52-56
        400, 400, 400, 400,                                // 57-60
        661, 661,                                          // 61-62: m = 66, band 10 takes 10 m + 1
        200, 200,                                          // 63-64: m = 50, pass 4 takes 4 m
        199, 199, 199, 199,                                // 65-68
    };
    for (int effect = 1; effect <= 68; ++effect) {
        EXPECT_EQ(trans_test::Record(effect, 800, 600, 200).frames().size(), size_t(want[effect])) << "effect " << effect;
    }
}

// The same for effects 69 to 120, by the rules of each family.
TEST(EffectFrameCounts, At800x600With200StepsFrom69) {
    const int want[] = {
        100, 100,                 // 69-70: d = 4, f up to W div 2
        135, 135,                 // 71-72: i = 0 .. 134, the first i > s / 1.5
        302, 302, 302, 302,       // 73-76: i = 0 .. 301, the first i > 1.5 s
        201, 201, 201, 201, 201, 201, 201, 201, 201, 201,  // 77-86: i = 0 .. s
        102,                      // 87: i = 0 .. 101, the first past ceil(s / 2)
        201, 201, 201, 201, 201, 201, 201, 201,  // 88-95
        200, 200,                 // 96-97: one band per frame
        155, 81, 121,             // 98-100: 151^2 points 148 a frame, 76^2 by 72, 11^2 by 1
        467, 476,                 // 101-102: until the corner, until the bounds cross
        200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200,  // 103-114
        84, 84,                   // 115-116: V = 3 .. 252
        200, 201, 200, 201,       // 117-120: the wipe's steps
    };
    for (int effect = 69; effect <= 120; ++effect) {
        EXPECT_EQ(trans_test::Record(effect, 800, 600, 200).frames().size(), size_t(want[effect - 69]))
            << "effect " << effect;
    }
}

}  // namespace
