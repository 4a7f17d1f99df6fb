#pragma once
// When the configuration box plays an effect: a click on an effect's name asks for a preview, and
// the box's 200 ms timer starts it once no transition runs, alternating the two sample pictures.

#include <optional>

namespace trans {

inline constexpr int kPreviewWidth = 119;
inline constexpr int kPreviewHeight = 95;
inline constexpr int kPreviewTimerMs = 200;
inline constexpr int kPreviewFrameDelay = 10;
inline constexpr int kPreviewStepCount = 32;

class EffectPreviewSchedule {
public:
    struct Start {
        int effectNumber;  // the current item's position + 1
        int sample;        // 0: the first sample picture, 1: the second

        bool operator==(const Start&) const = default;
    };

    // A click on the list (the caller also asks a running preview to stop). Clicks before the
    // next start only renew the one pending request, so the item current at that start wins.
    void Click() { requested_ = true; }

    // The timer tick: nothing while a transition runs, nothing pending or no item is current
    // (currentIndex < 0; the request then stays pending); otherwise the preview to start now.
    std::optional<Start> Tick(bool transitionRunning, int currentIndex);

    bool requested() const { return requested_; }

private:
    bool requested_ = false;  // PreviewRequested
    bool toggle_ = false;     // PreviewToggle: false = the next preview reveals the first sample
};

}  // namespace trans
