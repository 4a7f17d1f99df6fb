#include "trans/box_effects.h"

#include <algorithm>

#include "gfx/region.h"
#include "trans/region_reveal.h"
#include "trans/rounding.h"

namespace trans {
namespace {

using gfx::Rect;

// The box of half-width f, centred, with the picture's aspect ratio, cut to the picture.
Rect CentredBox(int f, int W, int H) {
    const int e = W / 2, g = Round(f * (double(H) / W));
    return gfx::Intersect({e - f, H / 2 - g, e + f, H / 2 + g}, {0, 0, W, H});
}

// f = d, 2d, ... while f < W div 2 + d; each frame paints the box from the new picture.
class BoxOut final : public Effect {
public:
    explicit BoxOut(const EffectSetup& setup)
        : W(setup.width), H(setup.height), d(std::max(1, setup.width / setup.steps)) {}

    RequestCheck requestCheck() const override { return RequestCheck::BeforeFrame; }

    bool Step() override {
        f_ += d;
        if (f_ >= W / 2 + d) return false;
        box_ = CentredBox(f_, W, H);
        return true;
    }

    void Paint(FrameCanvas& canvas) override { canvas.PaintFromNew(box_, box_); }

private:
    int W, H, d;
    int f_ = 0;
    Rect box_;
};

// f = e, e - d, ... while f > 0: the frame is the new picture with the old one inside the box.
// The boxes only shrink, so each frame changes just the ring between the last box and this one:
// Scratch starts as the old picture (what the screen shows), the ring is copied from the new
// picture, and the last box is painted from Scratch.
class BoxIn final : public Effect {
public:
    explicit BoxIn(const EffectSetup& setup)
        : W(setup.width), H(setup.height), decrement(std::max(1, setup.width / setup.steps)), f_(W / 2 + decrement),
          last_{0, 0, W, H} {}

    RequestCheck requestCheck() const override { return RequestCheck::BeforeFrame; }
    void Begin(TransitionPictures& pictures) override { reveal_.Begin(pictures); }

    bool Step() override {
        f_ -= decrement;
        if (f_ <= 0) return false;
        box_ = CentredBox(f_, W, H);
        return true;
    }

    void Paint(FrameCanvas& canvas) override {
        reveal_.Reveal(gfx::Subtract(gfx::Region::FromRect(last_), gfx::Region::FromRect(box_)));
        reveal_.Paint(canvas);
        last_ = box_;
    }

private:
    int W, H;
    int decrement;  // d, or 1 when W < s makes d 0
    int f_;
    Rect last_, box_;
    RegionReveal reveal_{false};
};

}  // namespace

std::unique_ptr<Effect> MakeBoxEffect(int member, const EffectSetup& setup) {
    switch (member) {
        case 1: return std::make_unique<BoxOut>(setup);
        case 2: return std::make_unique<BoxIn>(setup);
        default: return nullptr;
    }
}

}  // namespace trans
