#include "show/frame_units.h"

#include <algorithm>

namespace show {

FrameUnit FrameUnits::Next(std::span<const int> onScreen) {
    if (planned_) return unit_;
    planned_ = true;
    unit_ = {order_.itemCounter(), -1};
    ahead_ = false;
    if (unit_.first < 0 || !mayLead_ || !mayLead_(unit_.first)) return unit_;
    // The partner must not be on another monitor, nor the item it would stand beside.
    std::vector<int> avoid(onScreen.begin(), onScreen.end());
    avoid.push_back(unit_.first);
    const bool transitionsOff = order_.ChooseNext(avoid);
    const int next = order_.itemCounter();
    if (next != unit_.first && pairs_ && pairs_(unit_.first, next)) {
        unit_.second = next;
        // Both are chosen now; the choice after them comes when they have been shown.
        return unit_;
    }
    ahead_ = true;
    aheadTransitionsOff_ = transitionsOff;
    return unit_;
}

bool FrameUnits::Shown(std::span<const int> onScreen) {
    if (!planned_) Next(onScreen);
    planned_ = false;
    onScreen_ = unit_.first;
    if (ahead_) {
        ahead_ = false;
        return aheadTransitionsOff_;
    }
    return order_.ChooseNext(onScreen);
}

bool FrameUnits::Back() {
    planned_ = false;
    ahead_ = false;
    return onScreen_ >= 0 ? order_.BackFrom(onScreen_) : order_.Back();
}

}  // namespace show
