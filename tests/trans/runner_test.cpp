// The frame clock, the request checks, the final paint and the choice of a random effect.

#include "trans/runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "trans/bitmap_painter.h"
#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::PaintCall;
using trans::RequestCheck;
using trans::Surface;
using trans::TransitionFlags;
using trans_test::ScriptedRandom;

// A clock whose time moves only when slept on or told to; it counts the sleeps and can act on
// the n-th one.
class FakeClock final : public trans::FrameClock {
public:
    explicit FakeClock(uint32_t start = 0) : now(start) {}
    uint32_t TickCount() override { return now; }
    void Sleep(int ms) override {
        ++sleeps;
        now += uint32_t(ms);
        if (onSleep) onSleep(sleeps);
    }
    uint32_t now;
    int sleeps = 0;
    std::function<void(int)> onSleep;
};

// An effect of a fixed number of frames, each painting one column, with a chosen request check.
class ColumnsEffect final : public trans::Effect {
public:
    ColumnsEffect(int frames, RequestCheck check) : frames_(frames), check_(check) {}
    RequestCheck requestCheck() const override { return check_; }
    bool Step() override { return ++steps < frames_; }
    void Paint(trans::FrameCanvas& canvas) override {
        const Rect column{steps - 1, 0, steps, 1};
        canvas.PaintFromNew(column, column);
    }
    int steps = 0;

private:
    int frames_;
    RequestCheck check_;
};

// Records the paints and lets a test act when a paint happens.
class HookPainter final : public trans::RecordingPainter {
public:
    void Paint(const gfx::Bitmap32& source, const PaintCall& call) override {
        if (onPaint) onPaint();
        RecordingPainter::Paint(source, call);
    }
    std::function<void()> onPaint;
};

struct Harness {
    trans::TransitionPictures pictures = trans_test::MakePictures(16, 1);
    TransitionFlags flags;
    FakeClock clock;
    HookPainter painter;
    ScriptedRandom random;
    trans::TransitionServices services() { return {flags, clock, painter, random}; }
    int Run(trans::Effect& effect, int frameDelay) { return trans::RunFrames(effect, frameDelay, pictures, services()); }
};

TEST(FrameClock, EveryFrameButTheLastWaitsItsDelayInOneMillisecondSleeps) {
    Harness h;
    ColumnsEffect effect(5, RequestCheck::AfterPaint);
    EXPECT_EQ(h.Run(effect, 9), 5);
    EXPECT_EQ(h.clock.sleeps, 4 * 9);
    EXPECT_EQ(h.clock.now, 4u * 9u);
}

TEST(FrameClock, PaintTimeCountsTowardsTheFrame) {
    Harness h;
    h.painter.onPaint = [&] { h.clock.now += 20; };  // a paint slower than the frame delay
    ColumnsEffect effect(5, RequestCheck::AfterPaint);
    h.Run(effect, 9);
    EXPECT_EQ(h.clock.sleeps, 4);  // the wait still sleeps once before it looks at the clock
}

TEST(FrameClock, ZeroDelaySleepsZeroOncePerFrame) {
    Harness h;
    ColumnsEffect effect(5, RequestCheck::AfterPaint);
    h.Run(effect, 0);
    EXPECT_EQ(h.clock.sleeps, 4);
    EXPECT_EQ(h.clock.now, 0u);
}

TEST(FrameClock, TickCounterWrapEndsOneWaitEarlyInsteadOfStalling) {
    Harness h;
    h.clock.now = 0xFFFFFFFFu - 3;  // wraps during the first wait
    ColumnsEffect effect(5, RequestCheck::AfterPaint);
    EXPECT_EQ(h.Run(effect, 9), 5);
    EXPECT_EQ(h.clock.sleeps, 4 + 3 * 9);  // first wait: 4 sleeps until the wrap, then full waits
}

TEST(FrameClock, RequestEndsTheWaitAtOnce) {
    Harness h;
    h.clock.onSleep = [&](int n) {
        if (n == 2) h.flags.StopRequested = true;
    };
    ColumnsEffect effect(100, RequestCheck::AfterPaint);
    EXPECT_EQ(h.Run(effect, 9), 2);  // the wait of frame 1 ends on its 2nd sleep; frame 2 is painted
    EXPECT_EQ(h.clock.sleeps, 2);
}

TEST(FrameClock, WhereEachFamilyTestsTheRequests) {
    struct Row {
        RequestCheck check;
        int wantPainted, wantSteps;
    };
    // Skip requested during the wait after frame 3.
    const Row rows[] = {
        {RequestCheck::AfterPaint, 4, 4},   // the next frame is computed and painted, then the end
        {RequestCheck::BeforePaint, 3, 4},  // the next frame is computed but not painted
        {RequestCheck::BeforeFrame, 3, 3},  // the next frame is not computed
    };
    for (const auto& row : rows) {
        Harness h;
        h.clock.onSleep = [&](int) {
            if (h.painter.frames().size() == 3) h.flags.SkipRequested = true;
        };
        ColumnsEffect effect(100, row.check);
        EXPECT_EQ(h.Run(effect, 9), row.wantPainted) << int(row.check);
        EXPECT_EQ(effect.steps, row.wantSteps) << int(row.check);
    }
}

TEST(FrameClock, FamiliesDifferInWhetherTheLastStepIsPainted) {
    struct Row {
        RequestCheck check;
        int wantPainted;
    };
    // ColumnsEffect(5): Step reports false on its 5th call.
    const Row rows[] = {{RequestCheck::AfterPaint, 5}, {RequestCheck::BeforePaint, 4}, {RequestCheck::BeforeFrame, 4}};
    for (const auto& row : rows) {
        Harness h;
        ColumnsEffect effect(5, row.check);
        EXPECT_EQ(h.Run(effect, 9), row.wantPainted) << int(row.check);
    }
}

TEST(RunTransition, EndsWithTheWholeNewPictureUnlessSuppressed) {
    for (bool suppress : {false, true}) {
        Harness h;
        h.flags.SuppressFinalPaint = suppress;
        EXPECT_EQ(trans::RunTransition({23, 9, 4}, h.pictures, h.services()), 23);
        EXPECT_EQ(h.painter.frames().size(), 4u);
        const std::vector<PaintCall> final{{Surface::New, {0, 0, 16, 1}, {0, 0, 16, 1}}};
        EXPECT_EQ(h.painter.trailing(), suppress ? std::vector<PaintCall>{} : final);
    }
}

TEST(RunTransition, EffectZeroOnlyShowsTheNewPicture) {
    Harness h;
    EXPECT_EQ(trans::RunTransition({0, 9, 4}, h.pictures, h.services()), 0);
    EXPECT_TRUE(h.painter.frames().empty());
    EXPECT_EQ(h.painter.trailing().size(), 1u);
    EXPECT_TRUE(h.random.asked.empty());
}

TEST(RunTransition, NumberOutsideTheCatalogueRunsARandomEffect) {
    for (int number : {121, -5, 1000}) {
        Harness h;
        h.random = ScriptedRandom({4});  // draws effect 5
        EXPECT_EQ(trans::RunTransition({number, 9, 4}, h.pictures, h.services()), 5) << number;
        EXPECT_EQ(h.random.asked, (std::vector<int>{120})) << number;

        Harness direct;
        trans::RunTransition({5, 9, 4}, direct.pictures, direct.services());
        EXPECT_EQ(h.painter.frames(), direct.painter.frames()) << number;
    }
    for (int number : {1, 68, 120}) {
        Harness h;
        EXPECT_EQ(trans::RunTransition({number, 9, 4}, h.pictures, h.services()), number);
        EXPECT_TRUE(h.random.asked.empty()) << number;
    }
}

TEST(RunTransition, StepCountBelowOneRunsOneStep) {
    Harness h;
    trans::RunTransition({23, 9, 0}, h.pictures, h.services());
    ASSERT_EQ(h.painter.frames().size(), 1u);
    EXPECT_EQ(h.painter.frames()[0], (std::vector<PaintCall>{{Surface::New, {0, 0, 16, 1}, {0, 0, 16, 1}}}));
}

TEST(ExecuteTransition, SwallowsFailuresFreesThePicturesAndClearsRunningLast) {
    for (bool fail : {false, true}) {
        Harness h;
        h.flags.Begin();
        bool runningDuringPaint = false;
        h.painter.onPaint = [&] {
            runningDuringPaint = h.flags.TransitionRunning;
            if (fail) throw std::runtime_error("paint failed");
        };
        trans::ExecuteTransition({23, 9, 4}, h.pictures, h.services());
        EXPECT_TRUE(runningDuringPaint);
        EXPECT_FALSE(h.flags.TransitionRunning);
        EXPECT_TRUE(h.pictures.NewPicture.empty());
        EXPECT_TRUE(h.pictures.OldPicture.empty());
        EXPECT_TRUE(h.pictures.Scratch.empty());
        EXPECT_EQ(h.painter.trailing().size(), fail ? 0u : 1u);
    }
}

TEST(ExecuteTransition, HandsThePicturesToTheSpareWhenGiven) {
    for (bool fail : {false, true}) {
        Harness h;
        h.flags.Begin();
        h.painter.onPaint = [&] {
            if (fail) throw std::runtime_error("paint failed");
        };
        const gfx::Bitmap32 newPicture = h.pictures.NewPicture;
        const gfx::Pixel* memory = h.pictures.NewPicture.data();
        trans::TransitionPictures spare;
        trans::ExecuteTransition({23, 9, 4}, h.pictures, h.services(), &spare);
        EXPECT_FALSE(h.flags.TransitionRunning);
        EXPECT_TRUE(h.pictures.NewPicture.empty() && h.pictures.OldPicture.empty() && h.pictures.Scratch.empty());
        EXPECT_EQ(spare.NewPicture, newPicture);
        EXPECT_EQ(spare.NewPicture.data(), memory);  // the same memory, not a copy
        EXPECT_EQ(spare.Scratch.width(), newPicture.width());
    }
}

TEST(TransitionFlags, BeginClearsTheRequestsButNotTheShutdownFlag) {
    TransitionFlags flags;
    flags.StopRequested = true;
    flags.SkipRequested = true;
    flags.SuppressFinalPaint = true;
    flags.Begin();
    EXPECT_TRUE(flags.TransitionRunning);
    EXPECT_FALSE(flags.EndRequested());
    EXPECT_TRUE(flags.SuppressFinalPaint);
}

}  // namespace
