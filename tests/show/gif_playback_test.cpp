#include "show/gif_playback.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using show::GifPlayback;

// Ticks until the animation halts or `maxTicks` ran: (frame drawn, wait after it; -1 = halted).
std::vector<std::pair<int, int>> TickUntilHalt(GifPlayback& playback, int maxTicks) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < maxTicks; ++i) {
        const auto step = playback.Tick();
        if (!step) break;
        out.emplace_back(step->frame, step->nextWaitMs.value_or(-1));
        if (!step->nextWaitMs) break;
    }
    return out;
}

using Ticks = std::vector<std::pair<int, int>>;

TEST(GifPlayback, LoopingGifCyclesWithEachFramesOwnDelayBeforeIt) {
    GifPlayback playback({100, 200, 300}, true);
    EXPECT_EQ(playback.Start(), 1);
    // Frame 0 again at the 1 ms tick, then frame k after frame k's delay; after the wrap the last
    // frame waits frame 0's delay.
    EXPECT_EQ(TickUntilHalt(playback, 7), (Ticks{{0, 200}, {1, 300}, {2, 100}, {0, 200}, {1, 300}, {2, 100}, {0, 200}}));
    EXPECT_FALSE(playback.Halted());
}

TEST(GifPlayback, OnceOnlyGifHaltsOnItsLastFrame) {
    GifPlayback playback({100, 200, 300}, false);
    EXPECT_EQ(TickUntilHalt(playback, 10), (Ticks{{0, 200}, {1, 300}, {2, -1}}));
    EXPECT_TRUE(playback.Halted());
    EXPECT_FALSE(playback.Tick());
    // Animating again after the halt must not run past the last frame.
    EXPECT_FALSE(playback.Start());
}

TEST(GifPlayback, ZeroDelayEndsTheAnimationBeforeThatFrame) {
    GifPlayback playback({100, 200, 0, 300}, true);
    EXPECT_EQ(TickUntilHalt(playback, 10), (Ticks{{0, 200}, {1, -1}}));
    EXPECT_TRUE(playback.Halted());
}

TEST(GifPlayback, NothingToAnimate) {
    struct Row { const char* name; std::vector<int> delays; bool loops; };
    const Row rows[] = {{"no frames", {}, true}, {"one frame", {100}, true}, {"one frame once", {100}, false}};
    for (const auto& r : rows) {
        GifPlayback playback(r.delays, r.loops);
        EXPECT_FALSE(playback.Start()) << r.name;
    }
    GifPlayback idle;
    EXPECT_FALSE(idle.Start());
    EXPECT_FALSE(idle.Tick());
}

}  // namespace
