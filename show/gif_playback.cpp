/*
 * Advances an animated GIF's frame index per timer tick, wrapping or halting, and gives the wait
 * before the next tick.
 */
#include "show/gif_playback.h"

namespace show {

std::optional<int> GifPlayback::Start() const {
    if (frameCount() < 2 || Halted()) return std::nullopt;
    return 1;
}

std::optional<GifPlayback::Step> GifPlayback::Tick() {
    if (Halted()) return std::nullopt;
    Step step{next_, std::nullopt};
    ++next_;
    // Without looping, next_ reaches frameCount, which Halted reports, so this step is the last.
    if (next_ == frameCount() && loops_) next_ = 0;
    if (Halted()) return step;
    const int wait = delays_[size_t(next_)];
    if (wait > 0) {
        step.nextWaitMs = wait;
    } else {
        next_ = frameCount();  // a zero wait never fires: the animation ends here
    }
    return step;
}

}  // namespace show
