#pragma once
// The order in which a run ends. However the end was asked for (input through the password check,
// the stand-alone show's Close, a close that waited for a transition, WM_CLOSE from outside), the
// close handler takes these steps, and their order is what matters: every window of the show is
// hidden first, so the user sees the show end at once, whatever its threads still have to finish;
// then the show is stopped (music, enter sound and clip stopped and their files deleted, slide
// timer, drift, preparing worker and transition worker stopped, the closing state set), so that
// nothing of it starts again while the exit link's browser is waited for with messages served,
// and that browser never opens behind the last picture.

#include <vector>

namespace show {

enum class CloseStep {
    kHideShowWindows,   // the main window and the other monitors'; input changes nothing any more
    kStopShow,          // media, their files, the slide timer, the workers; closing set
    kRestoreSystem,     // the cursor back, the stale data file deleted, the system state given back
    kDeleteMelodyFile,  // the current built-in melody's temporary file
    kOpenExitLink,
    kWriteSettings,     // the configuration box's choices
    kFreeDisplay,       // bitmaps and the second monitor's window
    kShowExitBanner,    // ShouldShowExitBanner still decides
};

struct CloseInputs {
    bool mainSaver = false;  // the slideshow ran (full screen or preview)
    bool preview = false;
    bool hasExitLink = false;
};

// The steps of one close, in the order they run.
std::vector<CloseStep> CloseSteps(const CloseInputs& in);

}  // namespace show
