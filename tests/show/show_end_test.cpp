#include "show/show_end.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using show::CloseStep;

size_t Position(const std::vector<CloseStep>& steps, CloseStep step) {
    return size_t(std::find(steps.begin(), steps.end(), step) - steps.begin());
}

TEST(ShowEnd, StepsOfEachKindOfRun) {
    using S = CloseStep;
    const struct {
        const char* run;
        show::CloseInputs in;
        std::vector<CloseStep> steps;
    } rows[] = {
        {"full screen with an exit link", {true, false, true},
         {S::kStopShow, S::kHideShowWindows, S::kRestoreSystem, S::kDeleteMelodyFile, S::kOpenExitLink,
          S::kFreeDisplay, S::kShowExitBanner}},
        {"full screen without one", {true, false, false},
         {S::kStopShow, S::kHideShowWindows, S::kRestoreSystem, S::kDeleteMelodyFile, S::kFreeDisplay,
          S::kShowExitBanner}},
        {"preview: no link, no melody", {true, true, true},
         {S::kStopShow, S::kHideShowWindows, S::kRestoreSystem, S::kFreeDisplay, S::kShowExitBanner}},
        {"configuration box: settings, never the link", {false, false, true},
         {S::kStopShow, S::kHideShowWindows, S::kRestoreSystem, S::kDeleteMelodyFile, S::kWriteSettings}},
    };
    for (const auto& r : rows) EXPECT_EQ(show::CloseSteps(r.in), r.steps) << r.run;
}

TEST(ShowEnd, TheShowStopsAndItsWindowsHideBeforeAnythingOpensOrWaits) {
    for (int bits = 0; bits < 8; ++bits) {
        const show::CloseInputs in{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        const std::vector<CloseStep> steps = show::CloseSteps(in);
        SCOPED_TRACE(bits);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), CloseStep::kStopShow);
        const size_t hide = Position(steps, CloseStep::kHideShowWindows);
        ASSERT_LT(hide, steps.size());
        // Absent steps sit at the end, after everything.
        for (CloseStep later : {CloseStep::kOpenExitLink, CloseStep::kShowExitBanner, CloseStep::kFreeDisplay})
            EXPECT_LT(hide, Position(steps, later));
        const size_t link = Position(steps, CloseStep::kOpenExitLink);
        if (link < steps.size()) {
            EXPECT_LT(link, Position(steps, CloseStep::kShowExitBanner));
        }
        for (CloseStep step : steps) EXPECT_EQ(std::count(steps.begin(), steps.end(), step), 1);
    }
}

}  // namespace
