/*
 * Moves a block of one eighth of the picture's size along a rectangular spiral, one step per
 * frame, copying the new picture into the block's clipped rectangle each frame. Advance moves the
 * block and turns at the bounds, pushing the bound just passed out or in. The run ends outward at
 * the top-left corner, inward when bounds cross, or after 4 s moves.
 */
#include "trans/spiral_effects.h"

#include "gfx/rect.h"
#include "trans/rounding.h"

namespace trans {
namespace {

using gfx::Rect;

class SpiralSweep final : public Effect {
public:
    SpiralSweep(bool outward, const EffectSetup& setup)
        : outward_(outward), W(setup.width), H(setup.height), frameLimit_(4 * setup.steps),
          bw(Ceil(W / 8.0)), bh(Ceil(H / 8.0)) {
        // At 800 x 600 with s = 64 this is ceil(600 / 16) = 38 pixels per frame.
        ux_ = Ceil(H / (setup.steps / 4.0));  // the same speed, from H, on both axes
        if (outward_) {
            left_ = W / 2 - bw, top_ = H / 2 - bh, right_ = W / 2, bottom_ = H / 2;
            x_ = left_, y_ = top_;
        } else {
            left_ = -1, top_ = -1, right_ = W - bw + 1, bottom_ = H - bh + 1;
            x_ = 0, y_ = 0;
        }
    }

    RequestCheck requestCheck() const override { return RequestCheck::BeforeFrame; }

    bool Step() override {
        // The first frame paints the starting position; every later frame moves first, then
        // paints.
        if (started_) Advance();
        started_ = true;
        if (done_ || count_ > frameLimit_) return false;
        block_ = gfx::Intersect({x_, y_, x_ + bw, y_ + bh}, {0, 0, W, H});
        return true;
    }

    void Paint(FrameCanvas& canvas) override { canvas.PaintFromNew(block_, block_); }

private:
    // The move after a frame's wait: one step, then at most one clockwise turn, which moves the
    // bound just passed one block outward (or inward).
    void Advance() {
        x_ += ux_;
        y_ += uy_;
        const int grow = outward_ ? 1 : -1;
        // Outward at 800 x 600, x goes 300, 338, 376, 414; 414 >= right 400 snaps x to 400, raises
        // top from 225 to 150 and turns down.
        if (x_ >= right_ && ux_ > 0) {
            top_ -= grow * bh;
            x_ = right_;
            uy_ = ux_, ux_ = 0;
        } else if (y_ >= bottom_ && uy_ > 0) {
            right_ += grow * bw;
            y_ = bottom_;
            ux_ = -uy_, uy_ = 0;
        } else if (x_ <= left_ && ux_ < 0) {
            bottom_ += grow * bh;
            x_ = left_;
            uy_ = ux_, ux_ = 0;
        } else if (y_ <= top_ && uy_ < 0) {
            left_ -= grow * bw;
            y_ = top_;
            ux_ = -uy_, uy_ = 0;
        }
        ++count_;
        done_ = outward_ ? (x_ <= 0 && y_ <= 0) : (right_ < left_ || bottom_ < top_);
    }

    bool outward_;
    int W, H;
    int frameLimit_;
    int bw, bh;
    int ux_ = 0, uy_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int x_ = 0, y_ = 0;
    int count_ = 0;  // frames moved past
    bool started_ = false;
    bool done_ = false;
    Rect block_;
};

}  // namespace

std::unique_ptr<Effect> MakeSpiralEffect(int member, const EffectSetup& setup) {
    if (member < 1 || member > kSpiralMembers) return nullptr;
    return std::make_unique<SpiralSweep>(member == 1, setup);
}

}  // namespace trans
