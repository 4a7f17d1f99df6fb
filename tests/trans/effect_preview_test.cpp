#include "trans/effect_preview.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using trans::EffectPreviewSchedule;
using Start = EffectPreviewSchedule::Start;

// One session of the configuration box: clicks and timer ticks in order, and what each tick starts.
TEST(EffectPreviewSchedule, StartsTheLatestClickedEffectOnceNothingRunsAlternatingTheSamples) {
    struct Step {
        const char* what;
        bool click;
        bool running;      // a transition runs at the tick
        int currentIndex;  // the list's current item at the tick, -1 none
        std::optional<Start> started;
    };
    const Step steps[] = {
        {"a tick without a click starts nothing", false, false, 4, std::nullopt},
        {"a click with no current item stays pending", true, false, -1, std::nullopt},
        {"... and starts once an item is current: first sample", false, false, 88, Start{89, 0}},
        {"the request was used up", false, false, 88, std::nullopt},
        {"a click while the preview still runs waits", true, true, 89, std::nullopt},
        {"another click: the item current at the start wins, second sample", true, false, 2, Start{3, 1}},
        {"then the first sample again", true, false, 89, Start{90, 0}},
        {"and the second", true, false, 0, Start{1, 1}},
    };
    EffectPreviewSchedule schedule;
    for (const Step& step : steps) {
        if (step.click) schedule.Click();
        EXPECT_EQ(schedule.Tick(step.running, step.currentIndex), step.started) << step.what;
    }
    EXPECT_FALSE(schedule.requested());
}

}  // namespace
