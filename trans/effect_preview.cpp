#include "trans/effect_preview.h"

namespace trans {

std::optional<EffectPreviewSchedule::Start> EffectPreviewSchedule::Tick(bool transitionRunning, int currentIndex) {
    if (transitionRunning || !requested_ || currentIndex < 0) return std::nullopt;
    requested_ = false;
    // Index 0 gives effect 1, and each start flips the sample the next one uses.
    const Start start{currentIndex + 1, toggle_ ? 1 : 0};
    toggle_ = !toggle_;
    return start;
}

}  // namespace trans
