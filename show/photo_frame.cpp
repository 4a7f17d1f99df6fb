/*
 * Resolves photo-frame settings in layers. ChoicesOf lays the user's settings over the package's
 * options, and LookOf puts an item's own drift and fill on top unless the user turned them off.
 * CanPair decides whether two consecutive items share a frame. BoxesOf and StoreBoxes translate
 * between choices and the dialog's boxes, and ForgetFrameChoices restores the Settings defaults.
 */
#include "show/photo_frame.h"

namespace show {
namespace {

// Any byte other than gentle or strong gives no drift.
photoframe::DriftStrength Strength(uint8_t value) {
    switch (value) {
        case uint8_t(package::DriftStrength::kGentle): return photoframe::DriftStrength::kGentle;
        case uint8_t(package::DriftStrength::kStrong): return photoframe::DriftStrength::kStrong;
        default: return photoframe::DriftStrength::kOff;
    }
}

// An unknown width (0) or a square picture is not a portrait.
bool Portrait(const PairCandidate& c) { return c.width > 0 && c.height > c.width; }

// A stored strength: 1 gentle, 2 strong; anything else is no choice.
std::optional<package::DriftStrength> StoredStrength(int32_t value) {
    if (value == 1) return package::DriftStrength::kGentle;
    if (value == 2) return package::DriftStrength::kStrong;
    return std::nullopt;
}

}  // namespace

FrameChoices ChoicesOf(const package::FrameOptions* options, const settings::Settings& user) {
    FrameChoices c;
    if (options) {
        c.drift = options->drift;
        c.fill = options->fill;
        c.portraitPairs = options->portraitPairs;
        c.pairsSameDayOnly = options->pairsSameDayOnly;
    }
    const std::optional<package::DriftStrength> strength = StoredStrength(user.driftStrength);
    // User drift 0 turns drift off everywhere and a positive value turns it on. A negative one
    // keeps the package's drift, taking the stored strength only when the package already drifts.
    if (user.drift == 0) {
        c.drift = package::DriftStrength::kOff;
        c.driftOffByUser = true;
    } else if (user.drift > 0) {
        // Turned on without a strength of its own: the package's, or gentle when it has none.
        c.drift = strength ? *strength : c.drift != package::DriftStrength::kOff ? c.drift : package::DriftStrength::kGentle;
    } else if (strength && c.drift != package::DriftStrength::kOff) {
        c.drift = *strength;
    }
    if (user.blurFill == 0) {
        c.fill = package::FillMode::kNone;
        c.fillOffByUser = true;
    } else if (user.blurFill > 0) {
        c.fill = package::FillMode::kBlur;
    }
    // A negative value keeps the package's choice; pairsSameDayOnly always comes from the package.
    if (user.portraitPairs >= 0) c.portraitPairs = user.portraitPairs != 0;
    return c;
}

FrameBoxes BoxesOf(const package::FrameOptions* options, const settings::Settings& user) {
    const FrameChoices c = ChoicesOf(options, user);
    FrameBoxes b;
    b.drift = c.drift != package::DriftStrength::kOff;
    // With drift off the box still shows the stored strength, 2 meaning strong, so turning drift
    // on shows what it would be.
    b.strongDrift = b.drift ? c.drift == package::DriftStrength::kStrong : user.driftStrength == 2;
    b.blurFill = c.fill == package::FillMode::kBlur;
    b.portraitPairs = c.portraitPairs;
    return b;
}

void StoreBoxes(const FrameBoxes& boxes, settings::Settings& user) {
    user.drift = boxes.drift ? 1 : 0;
    // A strength of 1 or 2 is always written, even with drift off, so the next BoxesOf shows the
    // same box.
    user.driftStrength = boxes.strongDrift ? 2 : 1;
    user.blurFill = boxes.blurFill ? 1 : 0;
    user.portraitPairs = boxes.portraitPairs ? 1 : 0;
}

void ForgetFrameChoices(settings::Settings& user) {
    const settings::Settings defaults;
    user.drift = defaults.drift;
    user.driftStrength = defaults.driftStrength;
    user.blurFill = defaults.blurFill;
    user.portraitPairs = defaults.portraitPairs;
}

ItemLook LookOf(const package::ItemFrameInfo* info, const FrameChoices& choices, bool stillPicture) {
    ItemLook look;
    if (!stillPicture) return look;
    const bool ownDrift = info && info->drift != package::kFollowShow;
    const bool ownFill = info && info->fill != package::kFollowShow;
    if (!choices.driftOffByUser) look.drift = Strength(ownDrift ? info->drift : uint8_t(choices.drift));
    if (!choices.fillOffByUser)
        look.blurFill = (ownFill ? info->fill : uint8_t(choices.fill)) == uint8_t(package::FillMode::kBlur);
    // Focus coordinates are 16-bit fractions: 65535 gives 1.0 and 32768 about 0.5.
    if (info && info->hasFocus) look.focus = photoframe::PointF{info->focusX / 65535.0, info->focusY / 65535.0};
    return look;
}

bool MayPair(const PairCandidate& c) { return c.stillPicture && !c.hasMask && Portrait(c); }

bool CanPair(const PairCandidate& first, const PairCandidate& second, int frameWidth, int frameHeight,
             const FrameChoices& choices) {
    if (!choices.portraitPairs || frameWidth <= frameHeight) return false;
    if (!MayPair(first) || !MayPair(second)) return false;
    // Under the same-day rule an unknown day (0) never pairs, not even with another unknown.
    return !choices.pairsSameDayOnly || (first.day != 0 && first.day == second.day);
}

PairCandidate CandidateOf(const package::ItemFrameInfo* info, bool stillPicture, bool hasMask) {
    // Without an entry the size stays 0, so MayPair rejects the item.
    PairCandidate c{stillPicture, hasMask};
    if (info) {
        c.width = info->width;
        c.height = info->height;
        c.day = info->dayNumber;
    }
    return c;
}

}  // namespace show
