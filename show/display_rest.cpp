/*
 * Maps the system's raw power-notification values onto the show's enums, and DisplayRest tracks
 * whether the show rests and how much animation slows; Display reports only changes.
 */
#include "show/display_rest.h"

namespace show {

std::optional<DisplayState> DisplayStateOf(uint32_t value) {
    if (value > uint32_t(DisplayState::kDimmed)) return std::nullopt;
    return DisplayState(value);
}

std::optional<PowerSource> PowerSourceOf(uint32_t value) {
    if (value > uint32_t(PowerSource::kShortTerm)) return std::nullopt;
    return PowerSource(value);
}

PowerSource PowerSourceOfLineStatus(uint8_t lineStatus) {
    return lineStatus == 0 ? PowerSource::kBattery : PowerSource::kAc;
}

RestChange DisplayRest::Display(DisplayState state) {
    const bool rest = state == DisplayState::kOff;
    // On and dimmed both count as not resting, so on after dimmed returns kNone.
    if (rest == resting_) return RestChange::kNone;
    resting_ = rest;
    return rest ? RestChange::kRest : RestChange::kWake;
}

int DisplayRest::RateDivisor(bool slowerOnBattery) const {
    return slowerOnBattery && source_ != PowerSource::kAc ? 2 : 1;
}

}  // namespace show
