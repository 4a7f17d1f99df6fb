#pragma once
// Which photo-frame look an item gets: its drift strength, its fill, its focus point, and whether
// two items share one frame as a portrait pair.
//
// The show's choices are the package's defaults with the user's over them. An item's own choice
// from its manifest wins over the show's, except that a user who turned drift (or the fill) off
// sees none anywhere. Only still pictures drift, get a fill or pair: animated GIFs and videos
// show as they always have.

#include <cstdint>
#include <optional>

#include "common/package/frame_entry.h"
#include "common/settings/settings.h"
#include "gfx/photoframe/drift.h"

namespace show {

struct FrameChoices {
    package::DriftStrength drift = package::DriftStrength::kOff;
    bool driftOffByUser = false;
    package::FillMode fill = package::FillMode::kNone;
    bool fillOffByUser = false;
    bool portraitPairs = false;
    bool pairsSameDayOnly = false;
};

// The show's choices: the package's defaults (none without the entry: every option off) with the
// user's own choices over them.
FrameChoices ChoicesOf(const package::FrameOptions* options, const settings::Settings& user);

// What the "Photo frame" dialog shows: the show's choices as they stand, and the strength a drift
// would have when it is turned on.
struct FrameBoxes {
    bool drift = false;
    bool strongDrift = false;
    bool blurFill = false;
    bool portraitPairs = false;
    bool operator==(const FrameBoxes&) const = default;
};
FrameBoxes BoxesOf(const package::FrameOptions* options, const settings::Settings& user);
// The dialog's OK: every box becomes the user's own choice, so that what it showed is what the
// show does, whatever the package or its items choose.
void StoreBoxes(const FrameBoxes& boxes, settings::Settings& user);
// The dialog's "Defaults": the package decides again.
void ForgetFrameChoices(settings::Settings& user);

struct ItemLook {
    photoframe::DriftStrength drift = photoframe::DriftStrength::kOff;
    bool blurFill = false;
    std::optional<photoframe::PointF> focus;
};

// `info` is the item's entry record, none for a package without the entry.
ItemLook LookOf(const package::ItemFrameInfo* info, const FrameChoices& choices, bool stillPicture);

struct PairCandidate {
    bool stillPicture = false;  // not an animated GIF, video or Flash movie
    bool hasMask = false;       // a mask is cut for a whole frame
    int width = 0;              // as shown; 0 = unknown
    int height = 0;
    uint32_t day = 0;           // days since 1970-01-01; 0 = unknown
};

// Whether an item could be one of a pair at all: a still, unmasked portrait picture.
bool MayPair(const PairCandidate& candidate);

// Whether `first` and `second`, consecutive in the order, share a frame of width x height.
bool CanPair(const PairCandidate& first, const PairCandidate& second, int frameWidth, int frameHeight,
             const FrameChoices& choices);

// What the entry knows of an item for the pair rule (size and day; the kind and mask come from
// the item record).
PairCandidate CandidateOf(const package::ItemFrameInfo* info, bool stillPicture, bool hasMask);

}  // namespace show
