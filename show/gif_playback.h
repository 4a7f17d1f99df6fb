#pragma once
// The clock of an animated GIF item: which frame the next timer tick draws and how long the timer
// waits before it.
//
// The show draws frame 0 itself when the item appears; Start then arms a 1 ms tick that draws
// frame 0 once more, and from there the wait before frame k is frame k's own delay (after a wrap
// the last frame stays for frame 0's delay). A looping GIF wraps to frame 0; any other one halts
// on its last frame. A delay of 0 or less cannot arm a timer, so the animation halts before that
// frame is drawn.

#include <optional>
#include <vector>

namespace show {

class GifPlayback {
public:
    GifPlayback() = default;
    // One delay per frame, in milliseconds.
    GifPlayback(std::vector<int> delaysMs, bool loops) : delays_(std::move(delaysMs)), loops_(loops) {}

    // The wait before the first tick; nothing when there is nothing to animate (one frame or none)
    // or the animation already halted.
    std::optional<int> Start() const;

    struct Step {
        int frame = 0;                  // draw this frame now
        std::optional<int> nextWaitMs;  // then tick again after this long; nothing: halted
    };
    // One timer tick; nothing when there are no frames or the animation halted.
    std::optional<Step> Tick();

    int frameCount() const { return int(delays_.size()); }
    int nextFrame() const { return next_; }
    bool Halted() const { return next_ >= frameCount(); }

private:
    std::vector<int> delays_;
    bool loops_ = false;
    int next_ = 0;
};

}  // namespace show
