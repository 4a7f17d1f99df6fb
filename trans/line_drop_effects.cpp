#include "trans/line_drop_effects.h"

#include <algorithm>
#include <array>

#include "trans/movers.h"
#include "trans/rounding.h"

namespace trans {
namespace {

using gfx::Rect;

// Which way the wipe runs, and so which line is smeared over which side.
enum class Drop { Rightward, Leftward, Downward, Upward };

class LineDropEffect final : public Effect {
public:
    LineDropEffect(Drop drop, const EffectSetup& setup) : drop_(drop), W(setup.width), H(setup.height),
        fold_(MakeFold(drop, setup.width, setup.height, setup.steps)) {}

    RequestCheck requestCheck() const override { return RequestCheck::BeforePaint; }

    // The step that leaves no steps is never shown; the final paint covers it.
    bool Step() override { return fold_.Step(); }

    void Paint(FrameCanvas& canvas) override {
        canvas.PaintFromNew(fold_.revealedRect(), fold_.destRect());
        // p is the leading edge of the strip's next position. The source line is kept inside
        // the picture: with a step under half a pixel, p can reach the far edge.
        const bool vertical = drop_ == Drop::Rightward || drop_ == Drop::Leftward;
        const int extent = vertical ? W : H;
        const int p = Round(vertical ? fold_.x() : fold_.y());
        const int line = std::clamp(p, 0, std::max(0, extent - 1));
        Rect source, dest;
        switch (drop_) {
            case Drop::Rightward: source = {line, 0, line + 1, H}; dest = {p, 0, W, H}; break;
            case Drop::Leftward: source = {line, 0, line + 1, H}; dest = {0, 0, p, H}; break;
            case Drop::Downward: source = {0, line, W, line + 1}; dest = {0, p, W, H}; break;
            case Drop::Upward: source = {0, line, W, line + 1}; dest = {0, 0, W, p}; break;
        }
        canvas.PaintFromNew(source, dest);
    }

private:
    static TFold MakeFold(Drop drop, int W, int H, int s) {
        const int cW = Ceil(double(W) / s), cH = Ceil(double(H) / s);
        const double sx = double(W) / s, sy = double(H) / s;
        switch (drop) {
            case Drop::Rightward: return TFold(0, 0, cW, H, s, sx, 0, W, H);
            case Drop::Leftward: return TFold(W, 0, -cW, H, s, -sx, 0, W, H);
            case Drop::Downward: return TFold(0, 0, W, cH, s, 0, sy, W, H);
            case Drop::Upward: break;
        }
        return TFold(0, H, W, -cH, s, 0, -sy, W, H);
    }

    Drop drop_;
    int W, H;
    TFold fold_;
};

// Members 1..4 (effects 65..68).
constexpr std::array<Drop, kLineDropMembers> kMembers = {Drop::Rightward, Drop::Leftward, Drop::Downward,
                                                         Drop::Upward};

}  // namespace

std::unique_ptr<Effect> MakeLineDropEffect(int member, const EffectSetup& setup) {
    if (member < 1 || member > kLineDropMembers) return nullptr;
    return std::make_unique<LineDropEffect>(kMembers[size_t(member - 1)], setup);
}

}  // namespace trans
