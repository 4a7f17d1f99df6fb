// When a drifting picture's frames come and at which progress: with a clock that moves only when
// slept on, or when a frame takes its time.

#include "show/drift_playback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace show {
namespace {

// A clock that moves only when slept on or when the test moves it (a frame taking its time).
// `onSleep` runs at every sleep, with the time reached.
class TestClock final : public trans::FrameClock {
public:
    explicit TestClock(uint32_t start = 0) : now_(start) {}
    uint32_t TickCount() override { return now_; }
    void Sleep(int ms) override {
        now_ += uint32_t(ms);
        ++sleeps;
        if (onSleep) onSleep(now_);
    }
    void Advance(uint32_t ms) { now_ += ms; }
    std::function<void(uint32_t)> onSleep;
    int sleeps = 0;

private:
    uint32_t now_;
};

struct Frame {
    uint32_t at;
    double t;
};

std::vector<Frame> Play(const DriftPacing& pacing, TestClock& clock, DriftRequests& requests, uint32_t frameCostMs = 0,
                       const std::function<void(const Frame&)>& each = {}) {
    std::vector<Frame> frames;
    const int count = RunDrift(pacing, clock, requests, [&](double t) {
        frames.push_back({clock.TickCount(), t});
        if (each) each(frames.back());
        clock.Advance(frameCostMs);
    });
    EXPECT_EQ(count, int(frames.size()));
    return frames;
}

TEST(DriftPlayback, OneFramePerPeriodUpToTheEndFraming) {
    struct Case {
        int hz;
        int durationMs;
        uint32_t frameCostMs;
        uint32_t clockStart;
    };
    const Case cases[] = {
        {60, 1000, 0, 0},
        {60, 5000, 9, 100},
        {75, 2000, 3, 0},
        {60, 1000, 2, 0xFFFFFF00u},  // the tick counter wraps half-way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.durationMs << " ms, frames of " << c.frameCostMs);
        const double period = FramePeriodMs(c.hz);
        TestClock clock(c.clockStart);
        DriftRequests requests;
        const std::vector<Frame> frames = Play({period, c.durationMs}, clock, requests, c.frameCostMs);
        ASSERT_FALSE(frames.empty());
        // Progress 0 was on screen when the drift began: the first frame is a period later.
        EXPECT_NEAR(frames.front().t, period / c.durationMs, 1e-9);
        EXPECT_EQ(frames.back().t, 1.0);
        EXPECT_NEAR(double(frames.size()), c.durationMs / period, 1.0);
        for (size_t i = 1; i < frames.size(); ++i) {
            const double gap = double(uint32_t(frames[i].at - frames[i - 1].at));
            EXPECT_GE(gap, std::floor(period) - 1) << i;
            EXPECT_LE(gap, std::ceil(period) + 1) << i;
            EXPECT_GT(frames[i].t, frames[i - 1].t) << i;
        }
    }
}

TEST(DriftPlayback, SlowFramesAreDroppedNotQueued) {
    // Each frame takes 40 ms at 60 Hz: the drift keeps to its time and shows what it can.
    TestClock clock;
    DriftRequests requests;
    const std::vector<Frame> frames = Play({1000.0 / 60, 2000}, clock, requests, 40);
    EXPECT_EQ(frames.back().t, 1.0);
    EXPECT_LE(clock.TickCount(), 2000u + 40 + 17 + 1);
    EXPECT_NEAR(double(frames.size()), 2000 / 40.0, 4);
    for (size_t i = 1; i < frames.size(); ++i) {
        const double dt = (frames[i].t - frames[i - 1].t) * 2000;
        EXPECT_GE(dt, 40 - 1000.0 / 60) << i;  // never a burst of frames catching up
        EXPECT_LE(dt, 40 + 1000.0 / 60 + 1) << i;
    }
}

TEST(DriftPlayback, APauseStopsTheFramesAndItsTimeDoesNotCount) {
    TestClock clock;
    DriftRequests requests;
    uint32_t pausedAt = 0;
    clock.onSleep = [&](uint32_t now) {
        if (pausedAt && now - pausedAt >= 500) requests.paused = false;
    };
    std::vector<Frame> during;
    const std::vector<Frame> frames = Play({10, 1000}, clock, requests, 0, [&](const Frame& f) {
        if (requests.paused) during.push_back(f);
        if (!pausedAt && f.t >= 0.5) {
            requests.paused = true;
            pausedAt = clock.TickCount();
        }
    });
    EXPECT_TRUE(during.empty());
    EXPECT_EQ(frames.back().t, 1.0);
    EXPECT_NEAR(double(frames.size()), 100, 1);
    // The whole drift took its second and the pause's half.
    EXPECT_NEAR(double(clock.TickCount()), 1500, 12);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i].t - frames[i - 1].t, 0.01, 1e-9) << "no jump over the pause at " << i;
}

TEST(DriftPlayback, AStopIsNoticedWithinASleepSlice) {
    struct Case {
        const char* name;
        bool pausedFirst;
        uint32_t stopAfterMs;
    };
    const Case cases[] = {{"stopped before the start", false, 0}, {"while drifting", false, 250},
                          {"while paused", true, 250}};
    for (const Case& c : cases) {
        TestClock clock;
        DriftRequests requests;
        requests.paused = c.pausedFirst;
        if (c.stopAfterMs == 0) requests.stop = true;
        clock.onSleep = [&](uint32_t now) {
            if (now >= c.stopAfterMs) requests.stop = true;
        };
        const std::vector<Frame> frames = Play({10, 1000}, clock, requests);
        EXPECT_LE(clock.TickCount(), c.stopAfterMs + kDriftSleepSliceMs) << c.name;
        if (!frames.empty()) {
            EXPECT_LT(frames.back().t, 1.0) << c.name;
        }
        if (c.pausedFirst || c.stopAfterMs == 0) {
            EXPECT_TRUE(frames.empty()) << c.name;
        }
    }
}

TEST(DriftPlayback, FramePeriodFollowsTheRefreshRate) {
    const std::pair<int, double> rows[] = {{60, 1000.0 / 60}, {144, 1000.0 / 144}, {50, 20.0},
                                           {0, 1000.0 / 60},  {1, 1000.0 / 60},    {1000, 1000.0 / 60}};
    for (const auto& [hz, period] : rows) EXPECT_DOUBLE_EQ(FramePeriodMs(hz), period) << hz;
}

TEST(DriftPlayback, GapsAgainstThePeriod) {
    struct Case {
        std::vector<uint32_t> shownAt;
        DriftGaps want;
        const char* line;
    };
    const Case cases[] = {
        {{}, {0, 0, 0}, "drift: 0 gaps at 16.67 ms, 0 within 1.5x, worst 0 ms"},
        {{100}, {0, 0, 0}, "drift: 0 gaps at 16.67 ms, 0 within 1.5x, worst 0 ms"},
        // 25 is exactly 1.5 periods: still within; 26 is not.
        {{0, 17, 42, 68, 84}, {4, 3, 26}, "drift: 4 gaps at 16.67 ms, 3 within 1.5x, worst 26 ms"},
        {{0xFFFFFFF0u, 1, 18}, {2, 2, 17}, "drift: 2 gaps at 16.67 ms, 2 within 1.5x, worst 17 ms"},  // a wrap
    };
    for (const Case& c : cases) {
        const DriftGaps got = MeasureGaps(c.shownAt, 1000.0 / 60);
        EXPECT_EQ(got.gaps, c.want.gaps);
        EXPECT_EQ(got.withinOneAndAHalf, c.want.withinOneAndAHalf);
        EXPECT_EQ(got.worstMs, c.want.worstMs);
        EXPECT_EQ(DescribeGaps(got, 1000.0 / 60), c.line);
    }
}

}  // namespace
}  // namespace show
