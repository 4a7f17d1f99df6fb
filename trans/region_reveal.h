#pragma once
// The common work of the shape families: every frame copies the new picture onto the screen
// through one region (or a few), and the screen keeps what earlier frames copied. The regions'
// pixels go straight into the painter's target when it allows that, so a frame costs what its
// shapes cover; otherwise into Scratch, which then holds the screen (FrameCanvas::ComposeOver),
// and the bounds of what changed are painted from there.

#include <vector>

#include "gfx/rect.h"
#include "gfx/region.h"
#include "trans/effect.h"
#include "trans/painter.h"

namespace trans {

class RegionReveal {
public:
    // With skipRevealed set, the parts of a region that earlier frames already copied are not
    // copied again: the growing shapes then cost what they add, not their whole area. Worth it
    // only where regions overlap much and stay simple.
    explicit RegionReveal(bool skipRevealed) : skipRevealed_(skipRevealed) {}

    void Begin(TransitionPictures& pictures);

    // Adds the region, limited to the picture, to what this frame copies from the new picture.
    void Reveal(const gfx::Region& region);

    // Copies this frame's regions onto the screen, then starts the next frame.
    void Paint(FrameCanvas& canvas);

private:
    TransitionPictures* pictures_ = nullptr;
    bool skipRevealed_;
    gfx::Region revealed_;             // the union of all regions so far, when skipRevealed_
    std::vector<gfx::Region> fresh_;   // this frame's regions
    gfx::Rect changed_;                // their bounds
};

// Frames i = 0, 1, 2, ... that each reveal the region a family's table gives for frame i, until
// the frame after which the table says the run ends. Requests are tested before each frame.
class RegionSequenceEffect final : public Effect {
public:
    using RegionOfFrame = gfx::Region (*)(int member, int i, int W, int H, int s);
    using EndsAfter = bool (*)(int member, int i, int s);

    RegionSequenceEffect(int member, const EffectSetup& setup, RegionOfFrame region, EndsAfter endsAfter)
        : member_(member), W(setup.width), H(setup.height), s(setup.steps), regionOf_(region), endsAfter_(endsAfter) {}

    RequestCheck requestCheck() const override { return RequestCheck::BeforeFrame; }
    void Begin(TransitionPictures& pictures) override { reveal_.Begin(pictures); }
    bool Step() override;
    void Paint(FrameCanvas& canvas) override;

private:
    int member_;
    int W, H, s;
    RegionOfFrame regionOf_;
    EndsAfter endsAfter_;
    RegionReveal reveal_{true};  // the shapes grow over what earlier frames showed
    gfx::Region region_;
    int i_ = 0;
    bool ended_ = false;
};

}  // namespace trans
