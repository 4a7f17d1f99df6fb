#include "show/photo_frame.h"

namespace show {
namespace {

photoframe::DriftStrength Strength(uint8_t value) {
    switch (value) {
        case uint8_t(package::DriftStrength::kGentle): return photoframe::DriftStrength::kGentle;
        case uint8_t(package::DriftStrength::kStrong): return photoframe::DriftStrength::kStrong;
        default: return photoframe::DriftStrength::kOff;
    }
}

bool Portrait(const PairCandidate& c) { return c.width > 0 && c.height > c.width; }

}  // namespace

ItemLook LookOf(const package::ItemFrameInfo* info, const FrameChoices& choices, bool stillPicture) {
    ItemLook look;
    if (!stillPicture) return look;
    const bool ownDrift = info && info->drift != package::kFollowShow;
    const bool ownFill = info && info->fill != package::kFollowShow;
    if (!choices.driftOffByUser) look.drift = Strength(ownDrift ? info->drift : uint8_t(choices.drift));
    if (!choices.fillOffByUser)
        look.blurFill = (ownFill ? info->fill : uint8_t(choices.fill)) == uint8_t(package::FillMode::kBlur);
    if (info && info->hasFocus) look.focus = photoframe::PointF{info->focusX / 65535.0, info->focusY / 65535.0};
    return look;
}

bool CanPair(const PairCandidate& first, const PairCandidate& second, int frameWidth, int frameHeight,
             const FrameChoices& choices) {
    if (!choices.portraitPairs || frameWidth <= frameHeight) return false;
    for (const PairCandidate* c : {&first, &second}) {
        if (!c->stillPicture || c->hasMask || !Portrait(*c)) return false;
    }
    return !choices.pairsSameDayOnly || (first.day != 0 && first.day == second.day);
}

PairCandidate CandidateOf(const package::ItemFrameInfo* info, bool stillPicture, bool hasMask) {
    PairCandidate c{stillPicture, hasMask};
    if (info) {
        c.width = info->width;
        c.height = info->height;
        c.day = info->dayNumber;
    }
    return c;
}

}  // namespace show
