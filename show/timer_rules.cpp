#include "show/timer_rules.h"

#include <cctype>
#include <string>

namespace show {

TimerDecision NextTimer(const TimerInputs& in) {
    TimerDecision d;
    d.intervalMs = in.seconds * 1000;
    if (in.lastItemValid && in.lastItemDuration > 0) d.intervalMs = in.lastItemDuration * 1000;
    d.enable = !(in.itemCount <= 1 || in.previewMode || in.videoPlaying || in.transitionRunning ||
                 (in.standalone && !in.playing));
    if (in.itemCount == 1 && in.singleFlashItem) d.enable = true;
    return d;
}

VideoEnd AfterVideoEnd(int itemCount, bool standalone, bool playing) {
    if (itemCount == 1) return VideoEnd::kPlayAgain;
    if (standalone && !playing) return VideoEnd::kWaitForPlay;
    return VideoEnd::kNextItemNow;
}

bool IsFlashExtension(std::string_view ext) {
    std::string upper(ext);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper == ".SWF" || upper == ".FLA";
}

int RandomEffect(std::string_view effectSet, common::RandomSource& random) {
    if (effectSet.empty()) return 0;
    const int pos = random.Below(int(effectSet.size()));
    return static_cast<unsigned char>(effectSet[size_t(pos)]);
}

}  // namespace show
