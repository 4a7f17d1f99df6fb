/*
 * Collects each frame's regions, clipped to the new picture and optionally minus what earlier
 * frames copied. At Paint it copies them band by band through ComposeOver. RegionSequenceEffect
 * feeds it one region per frame from its family's functions. Reveal does nothing until Begin has
 * set the pictures.
 */
#include "trans/region_reveal.h"

namespace trans {

void RegionReveal::Begin(TransitionPictures& pictures) {
    pictures_ = &pictures;
    revealed_ = {};
    fresh_.clear();
    changed_ = {};
}

void RegionReveal::Reveal(const gfx::Region& region) {
    if (!pictures_ || region.empty()) return;
    gfx::Region fresh = gfx::Intersect(region, pictures_->NewPicture.bounds());
    if (skipRevealed_) {
        // The subtraction must come before the union; uniting first would leave nothing to add.
        gfx::Region added = gfx::Subtract(fresh, revealed_);
        revealed_ = gfx::Unite(revealed_, fresh);
        fresh = std::move(added);
    }
    if (fresh.empty()) return;
    changed_ = gfx::Enclose(changed_, fresh.bounds());
    fresh_.push_back(std::move(fresh));
}

bool RegionSequenceEffect::Step() {
    if (ended_) return false;
    region_ = regionOf_(member_, i_, W, H, s);
    // The end test uses the same i as the region, so the last frame still returns true and is
    // painted; the next Step returns false.
    ended_ = endsAfter_(member_, i_, s);
    ++i_;
    return true;
}

void RegionSequenceEffect::Paint(FrameCanvas& canvas) {
    reveal_.Reveal(region_);
    reveal_.Paint(canvas);
}

void RegionReveal::Paint(FrameCanvas& canvas) {
    if (!pictures_) return;
    const gfx::Bitmap32& from = pictures_->NewPicture;
    canvas.ComposeOver(changed_, [&](const PixelRows& target, int top, int bottom) {
        // Each band copies only its own rows of changed_, so bands drawn on different threads
        // never write the same pixels.
        const gfx::Rect band{changed_.left, top, changed_.right, bottom};
        for (const gfx::Region& region : fresh_) gfx::CopyRegion(target.data, target.w, target.h, from, region, band);
    });
    // Only this frame's regions are dropped; revealed_ carries over to later frames.
    fresh_.clear();
    changed_ = {};
}

}  // namespace trans
