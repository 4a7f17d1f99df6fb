// Frames an effect draws straight into the painter's target (the mixes and the zooms' stretch),
// whole or split over two threads, show the same pixels as the same frames drawn in Scratch and
// painted from there.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/random.h"
#include "gfx/stretch.h"
#include "trans/bitmap_painter.h"
#include "trans/clock.h"
#include "trans/paint_batch.h"
#include "trans/row_splitter.h"
#include "trans/runner.h"
#include "trans_test_support.h"

namespace {

using gfx::Rect;

enum class Route { Scratch, Direct, Split, Batched };

// Keeps the screen after every frame; draws frames straight into the screen, on two threads, or
// refuses to, by route. Batched also keeps a frame's paints from the new and the old picture and
// carries them out together, on two threads, as the Windows worker does.
class ScreenPainter final : public trans::BitmapPainter {
public:
    ScreenPainter(gfx::Bitmap32& screen, Route route) : BitmapPainter(screen), route_(route), splitter_(2) {}

    void Paint(const gfx::Bitmap32& source, const trans::PaintCall& call) override {
        if (route_ == Route::Batched && inFrame_ && batch_.Keep(source, call)) return;
        ApplyBatch();
        BitmapPainter::Paint(source, call);
    }
    void BeginFrame() override { inFrame_ = true; }

    bool Draw(const Rect& changed, const trans::RowDraw& draw) override {
        ApplyBatch();
        if (route_ == Route::Scratch) return false;
        if (route_ == Route::Batched) return BitmapPainter::Draw(changed, draw);
        if (route_ == Route::Direct) return BitmapPainter::Draw(changed, draw);
        if (gfx::Intersect(changed, target().bounds()) != changed) return false;
        splitter_.Run(draw, trans::PixelRows::Of(target()), changed.width(), changed.top, changed.bottom);
        ++split;
        return true;
    }
    void EndFrame() override {
        ApplyBatch();
        inFrame_ = false;
        frames.push_back(target());
    }
    // A run may end in a frame it began without painting; what came after (the final paint) is
    // carried out here, as the worker does.
    void Finish() { ApplyBatch(); }

    std::vector<gfx::Bitmap32> frames;
    int split = 0;

private:
    void ApplyBatch() {
        const Rect rows = gfx::Intersect(batch_.bounds(), target().bounds());
        if (!rows.empty()) {
            splitter_.Run([&](const trans::PixelRows& t, int top, int bottom) { trans::PaintRowsTogether(t, batch_.paints(), top, bottom); },
                          trans::PixelRows::Of(target()), rows.width(), rows.top, rows.bottom);
        }
        batch_.clear();
    }

    Route route_;
    trans::RowSplitter splitter_;
    trans::PaintBatch batch_;
    bool inFrame_ = false;
};

std::vector<gfx::Bitmap32> Play(int effect, int w, int h, int steps, Route route, int* split = nullptr) {
    trans::TransitionPictures pictures = trans_test::MakePictures(w, h);
    gfx::Bitmap32 screen = pictures.OldPicture;
    ScreenPainter painter(screen, route);
    trans::TransitionFlags flags;
    trans::InstantFrameClock clock;
    common::SeededRandom random(uint64_t(effect) * 7919u);
    trans::RunTransition({effect, 0, steps}, pictures, {flags, clock, painter, random});
    painter.Finish();
    painter.frames.push_back(screen);  // after the final paint
    if (split) *split = painter.split;
    return painter.frames;
}

void ExpectSameFrames(const std::vector<gfx::Bitmap32>& expected, const std::vector<gfx::Bitmap32>& actual,
                      const std::string& what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(expected[i] == actual[i]) << what << ": the screen differs after frame " << i + 1;
    }
}

TEST(DirectDraw, EveryEffectShowsTheSameFramesDrawnStraightOrThroughScratch) {
    struct Size {
        int w, h, steps;
    };
    for (const Size size : {Size{37, 23, 9}, Size{96, 54, 20}}) {
        for (int effect = 1; effect <= 120; ++effect) {
            const std::string what = "effect " + std::to_string(effect) + " at " + std::to_string(size.w) + " x " +
                                     std::to_string(size.h);
            const auto throughScratch = Play(effect, size.w, size.h, size.steps, Route::Scratch);
            ExpectSameFrames(throughScratch, Play(effect, size.w, size.h, size.steps, Route::Direct), what);
            ExpectSameFrames(throughScratch, Play(effect, size.w, size.h, size.steps, Route::Batched), what + ", batched");
        }
    }
}

TEST(DirectDraw, FramesSplitOverTwoThreadsEqualTheScratchFrames) {
    // The splitter here hands half of every band of two rows or more to its helper.
    constexpr int W = 160, H = 90, kSteps = 7;
    for (int effect = 103; effect <= 116; ++effect) {
        int split = 0;
        const auto frames = Play(effect, W, H, kSteps, Route::Split, &split);
        EXPECT_GT(split, 0) << "effect " << effect << " never drew straight into the screen";
        ExpectSameFrames(Play(effect, W, H, kSteps, Route::Scratch), frames, "effect " + std::to_string(effect));
    }
}

TEST(DirectDraw, NearestStretchOfRowsMatchesThePictureStretch) {
    const gfx::Bitmap32 source = trans_test::Pattern(97, 61, 3);
    struct Case {
        Rect from, to;
        int top, bottom;  // the band drawn
    };
    const Case cases[] = {
        {{0, 0, 97, 61}, {0, 0, 96, 60}, 0, 60},        // just smaller: long runs copied as blocks
        {{0, 0, 97, 61}, {3, 2, 51, 33}, 2, 33},        // about half: single pixels
        {{10, 5, 60, 40}, {-7, -4, 90, 70}, -4, 70},    // enlarged and sticking out of the target
        {{0, 0, 48, 30}, {20, 10, 60, 40}, 17, 29},     // a band inside the rectangle
        {{40, 20, 97, 61}, {70, 50, 120, 80}, 50, 80},  // partly beyond the right and bottom
        {{5, 5, 6, 6}, {0, 0, 80, 50}, 0, 50},          // one pixel over many
    };
    for (const Case& c : cases) {
        gfx::Bitmap32 expected = trans_test::Pattern(80, 50, 4);
        gfx::Bitmap32 actual = expected;
        gfx::Bitmap32 whole = expected;
        gfx::Stretch(whole, c.to, source, c.from, {gfx::Filter::Nearest, gfx::DrawMode::Opaque, 255});
        // The reference: the picture stretch's rows inside the band, the rest untouched.
        for (int y = 0; y < expected.height(); ++y) {
            if (y >= c.top && y < c.bottom) std::copy(whole.row(y), whole.row(y) + whole.width(), expected.row(y));
        }
        trans::StretchNearestRows(trans::PixelRows::Of(actual), source, c.from, c.to, c.top, c.bottom);
        EXPECT_TRUE(actual == expected) << c.to.left << "," << c.to.top << "," << c.to.right << "," << c.to.bottom;
    }
}

TEST(DirectDraw, PaintsInBandsOfRowsEqualTheWholePaint) {
    const gfx::Bitmap32 source = trans_test::Pattern(90, 70, 5);
    const trans::PaintCall calls[] = {
        {trans::Surface::New, {0, 0, 90, 70}, {0, 0, 90, 70}},        // the whole picture
        {trans::Surface::New, {10, 5, 90, 70}, {-10, -5, 70, 60}},    // a slide, partly outside
        {trans::Surface::Old, {0, 30, 40, 31}, {0, 30, 40, 70}},      // one row stretched down
        {trans::Surface::Old, {30, 0, 31, 70}, {30, 0, 80, 70}},      // one column stretched across
        {trans::Surface::New, {10, 10, 40, 30}, {-5, 2, 85, 62}},     // enlarged, partly outside
        {trans::Surface::New, {80, 60, 100, 80}, {0, 0, 60, 60}},     // from outside the source (not split)
        {trans::Surface::New, {20, 20, 50, 50}, {40, 35, 70, 65}},    // a block moved down
    };
    for (const auto& call : calls) {
        for (const int cut : {0, 1, 33, 64, 70}) {
            gfx::Bitmap32 whole = trans_test::Pattern(80, 64, 6);
            gfx::Bitmap32 bands = whole;
            trans::PaintInto(trans::PixelRows::Of(whole), source, call);
            if (trans::PaintRowsSplittable(source, call)) {
                trans::PaintRowsInto(trans::PixelRows::Of(bands), source, call, -3, cut);
                trans::PaintRowsInto(trans::PixelRows::Of(bands), source, call, cut, 80);
            } else {
                trans::PaintRowsInto(trans::PixelRows::Of(bands), source, call, 0, 64);
            }
            EXPECT_TRUE(bands == whole) << call.DestRect.left << "," << call.DestRect.top << " cut " << cut;
        }
    }
    // All the splittable ones together, overlapping, row by row in two bands: the later paints
    // win where they overlap, as one after the other. The second source is large enough for the
    // frame's copies to go past the cache.
    const gfx::Bitmap32 large = trans_test::Pattern(1200, 1000, 7);
    std::vector<trans::SourcedPaint> paints;
    for (const auto& call : calls) {
        if (trans::PaintRowsSplittable(source, call)) paints.push_back({&source, call});
    }
    paints.insert(paints.begin() + 2, {&large, {trans::Surface::Old, {100, 50, 1180, 1000}, {-20, 0, 1060, 950}}});
    for (const int cut : {0, 17, 500, 900}) {
        gfx::Bitmap32 sequential = trans_test::Pattern(1024, 900, 6);
        gfx::Bitmap32 together = sequential;
        for (const auto& p : paints) trans::PaintInto(trans::PixelRows::Of(sequential), *p.source, p.call);
        trans::PaintRowsTogether(trans::PixelRows::Of(together), paints, -3, cut);
        trans::PaintRowsTogether(trans::PixelRows::Of(together), paints, cut, 1000);
        EXPECT_TRUE(together == sequential) << "cut " << cut;
    }
}

TEST(RowSplitter, DrawsEveryRowOnceAndUsesBothThreadsForLargeBands) {
    trans::RowSplitter splitter;
    gfx::Bitmap32 target(1024, 600, 0);
    struct Case {
        int top, bottom;
        bool split;
    };
    for (const Case c : {Case{0, 600, true}, Case{37, 599, true}, Case{10, 200, false}, Case{5, 6, false}}) {
        std::vector<std::atomic<int>> drawn(600);
        std::atomic<int> otherThread{0};
        const auto caller = std::this_thread::get_id();
        const trans::RowDraw draw = [&](const trans::PixelRows&, int top, int bottom) {
            if (std::this_thread::get_id() != caller) ++otherThread;
            for (int y = top; y < bottom; ++y) ++drawn[size_t(y)];
        };
        splitter.Run(draw, trans::PixelRows::Of(target), target.width(), c.top, c.bottom);
        for (int y = 0; y < 600; ++y) EXPECT_EQ(drawn[size_t(y)].load(), y >= c.top && y < c.bottom ? 1 : 0) << y;
        EXPECT_EQ(otherThread.load(), c.split ? 1 : 0) << c.top << ".." << c.bottom;
    }
}

TEST(RowSplitter, PassesOnAFailureOfEitherHalf) {
    trans::RowSplitter splitter;
    gfx::Bitmap32 target(1024, 600, 0);
    const auto caller = std::this_thread::get_id();
    for (const bool helperFails : {true, false}) {
        const trans::RowDraw draw = [&](const trans::PixelRows&, int, int) {
            if ((std::this_thread::get_id() != caller) == helperFails) throw std::runtime_error("band");
        };
        EXPECT_THROW(splitter.Run(draw, trans::PixelRows::Of(target), 1024, 0, 600), std::runtime_error);
    }
    // Still usable afterwards.
    int rows = 0;
    std::mutex m;
    splitter.Run([&](const trans::PixelRows&, int top, int bottom) { std::lock_guard<std::mutex> l(m); rows += bottom - top; },
                 trans::PixelRows::Of(target), 1024, 0, 600);
    EXPECT_EQ(rows, 600);
}

}  // namespace
