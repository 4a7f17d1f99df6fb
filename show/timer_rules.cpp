#include "show/timer_rules.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace show {

TimerDecision FirstTimer(const FirstTimerInputs& in) {
    if (in.itemCount <= 0 || in.videoPlaying) return {};
    // The desktop is on screen and the first item has yet to come: it arrives after 1 ms through
    // a transition, whatever the count; the tick that loads it applies the one-item rule.
    if (in.desktopStart) return {1, true};
    return NextTimer(in);
}

int SecondsToMs(int seconds) { return std::clamp(seconds, 0, kMaxIntervalSeconds) * 1000; }

TimerDecision NextTimer(const TimerInputs& in) {
    TimerDecision d;
    d.intervalMs = SecondsToMs(in.seconds);
    if (in.lastItemValid && in.lastItemDuration > 0) d.intervalMs = SecondsToMs(in.lastItemDuration);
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
