#pragma once
// When the slideshow timer fires next, and whether it runs at all, after an item was loaded.

#include <string_view>

#include "common/random.h"

namespace show {

struct TimerInputs {
    int seconds = 0;          // the global Seconds setting
    int lastItemDuration = 0; // Duration of the item just loaded; <= 0 uses `seconds`
    bool lastItemValid = false;  // the loaded index named a real item
    int itemCount = 0;
    bool previewMode = false;
    bool videoPlaying = false;   // the video's end restarts the show instead
    bool transitionRunning = false;  // the transition's end re-arms the timer
    bool standalone = false;
    bool playing = true;
    bool singleFlashItem = false;  // one item whose extension is a Flash movie
};

struct TimerDecision {
    int intervalMs = 0;
    bool enable = false;
};

// After a tick loaded an item.
TimerDecision NextTimer(const TimerInputs& in);

// After the show started: the first item is on screen, or with a desktop start the desktop is,
// and the first item has still to come through a transition.
struct FirstTimerInputs : TimerInputs {
    bool desktopStart = false;
};
TimerDecision FirstTimer(const FirstTimerInputs& in);

// Seconds from the settings or an item's Duration as a timer interval, bounded so that the
// product stays in range (the largest interval is about 24 days).
inline constexpr int kMaxIntervalSeconds = 2147483;
int SecondsToMs(int seconds);

// What the end of a video item's clip does. The slide timer is off while a clip plays, so the
// clip's own length decides how long the item stays.
enum class VideoEnd {
    kPlayAgain,    // the show is this one clip: it loops for as long as the saver runs
    kNextItemNow,  // the slide timer fires after 1 ms and the next item comes at once
    kWaitForPlay,  // a paused stand-alone show stays on the background until Play or Next
};
VideoEnd AfterVideoEnd(int itemCount, bool standalone, bool playing);

// ".SWF" and ".FLA", compared in upper case.
bool IsFlashExtension(std::string_view ext);

// An effect number drawn from an effect set (one character per effect number); 0 when the set
// is empty.
int RandomEffect(std::string_view effectSet, common::RandomSource& random);

}  // namespace show
