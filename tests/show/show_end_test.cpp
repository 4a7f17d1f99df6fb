/*
 * Checks the list of close steps that show::CloseSteps returns for a CloseInputs of three flags.
 * One test pins the exact sequence for four kinds of run. Another walks all eight flag
 * combinations and checks the ordering rules that hold for each. Both use Position to find a step,
 * which returns the list's size for a step that is absent.
 */
#include "show/show_end.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using show::CloseStep;

// Gives the index of the first match, or steps.size() when the step is missing, so an absent step
// compares as later than every present one; for {kHideShowWindows, kStopShow} it gives 1 for
// kStopShow and 2 for kOpenExitLink.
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
         {S::kHideShowWindows, S::kStopShow, S::kRestoreSystem, S::kDeleteMelodyFile, S::kOpenExitLink,
          S::kFreeDisplay, S::kShowExitBanner}},
        {"full screen without one", {true, false, false},
         {S::kHideShowWindows, S::kStopShow, S::kRestoreSystem, S::kDeleteMelodyFile, S::kFreeDisplay,
          S::kShowExitBanner}},
        {"preview: no link, no melody", {true, true, true},
         {S::kHideShowWindows, S::kStopShow, S::kRestoreSystem, S::kFreeDisplay, S::kShowExitBanner}},
        {"configuration box: settings, never the link", {false, false, true},
         {S::kHideShowWindows, S::kStopShow, S::kRestoreSystem, S::kDeleteMelodyFile, S::kWriteSettings}},
    };
    for (const auto& r : rows) EXPECT_EQ(show::CloseSteps(r.in), r.steps) << r.run;
}

// The user sees the end at once: the windows go before the show's threads are waited for.
TEST(ShowEnd, TheWindowsHideAndTheShowStopsBeforeAnythingOpensOrWaits) {
    // Each of the three low bits of 0..7 sets one CloseInputs field, so all eight combinations are
    // tried; bits 5 gives {true, false, true}.
    for (int bits = 0; bits < 8; ++bits) {
        const show::CloseInputs in{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        const std::vector<CloseStep> steps = show::CloseSteps(in);
        SCOPED_TRACE(bits);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), CloseStep::kHideShowWindows);
        const size_t stop = Position(steps, CloseStep::kStopShow);
        // A missing kStopShow would give the list size here, so this also demands that the stop is
        // present in every combination.
        ASSERT_EQ(stop, 1u);
        // Absent steps sit at the end, after everything.
        for (CloseStep later : {CloseStep::kOpenExitLink, CloseStep::kShowExitBanner, CloseStep::kFreeDisplay,
                                CloseStep::kWriteSettings, CloseStep::kDeleteMelodyFile})
            EXPECT_LT(stop, Position(steps, later));
        const size_t link = Position(steps, CloseStep::kOpenExitLink);
        // The banner is checked only when a link is opened; a missing banner has Position equal to
        // the size and still passes, so the rule is that the link comes before the banner or there
        // is no banner.
        if (link < steps.size()) {
            EXPECT_LT(link, Position(steps, CloseStep::kShowExitBanner));
        }
        // Counts every present step, so a step added twice fails even if the order rules hold.
        for (CloseStep step : steps) EXPECT_EQ(std::count(steps.begin(), steps.end(), step), 1);
    }
}

}  // namespace
