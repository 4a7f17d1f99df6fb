/*
 * Turns the kind of run that is ending into its ordered list of close steps. Hiding the windows,
 * stopping the show and restoring the system always lead, whatever the inputs.
 */
#include "show/show_end.h"

namespace show {

std::vector<CloseStep> CloseSteps(const CloseInputs& in) {
    std::vector<CloseStep> steps = {CloseStep::kHideShowWindows, CloseStep::kStopShow, CloseStep::kRestoreSystem};
    // A preview skips this block, so preview with mainSaver gives five steps: hide, stop, restore,
    // free display and exit banner.
    if (!in.preview) {
        steps.push_back(CloseStep::kDeleteMelodyFile);
        if (in.mainSaver && in.hasExitLink) steps.push_back(CloseStep::kOpenExitLink);
        if (!in.mainSaver) steps.push_back(CloseStep::kWriteSettings);
    }
    if (in.mainSaver) {
        steps.push_back(CloseStep::kFreeDisplay);
        steps.push_back(CloseStep::kShowExitBanner);
    }
    return steps;
}

}  // namespace show
