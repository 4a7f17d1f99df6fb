#include "trans/ellipse_effects.h"

#include <algorithm>

#include "trans/region_reveal.h"
#include "trans/rounding.h"

namespace trans {
namespace {

using gfx::Rect;
using gfx::Region;

// Once the bulge has crossed the picture, its corner arcs shrink linearly from frame 0.9 s on
// until the region is a plain rectangle.
int ShrinkingCorner(int size, int i, int s) { return std::max(0, size - Ceil((i - 0.9 * s) * (double(size) / s) * 2)); }

Region Clipped(const Region& r, const Rect& clip) { return gfx::Intersect(r, clip); }

}  // namespace

Region EllipseFrameRegion(int member, int i, int W, int H, int s) {
    const int R = W / 2, S = H / 2;
    const int cW = Ceil(double(W) / s), cH = Ceil(double(H) / s);
    const Rect picture{0, 0, W, H};
    switch (member) {
        case 1:  // Ellipse Out
            if (i == 0) return {};
            return Clipped(Region::RoundRect({R - i * cW, S - i * cH, R + i * cW, S + i * cH}, W, H), picture);
        case 2: {  // Ellipse In: the part of the picture outside a shrinking ellipse
            const int l = Round(s / 1.5 - i);
            return gfx::Xor(Region::RoundRect({R - l * cW, S - l * cH, R + l * cW, S + l * cH}, W, H),
                            Region::FromRect(picture));
        }
        case 3:  // Ellipse From Left
            if (i > 0 && i * cW <= W) {
                return Clipped(Region::RoundRect({-i * cW, 0, std::min(W, i * cW), H + 1}, W, H), picture);
            }
            if (i * cW > W) {
                return Clipped(Region::RoundRect({-W, 0, W, H + 1}, ShrinkingCorner(W, i, s), ShrinkingCorner(H, i, s)),
                               picture);
            }
            return {};
        case 4:  // Ellipse From Right
            if (i > 0 && i * cW <= W) {
                return Clipped(Region::RoundRect({W - std::min(W, i * cW), 0, W + i * cW, H + 1}, W, H), picture);
            }
            if (i * cW > W) {
                return Clipped(
                    Region::RoundRect({0, 0, 2 * W, H + 1}, ShrinkingCorner(W, i, s), ShrinkingCorner(H, i, s)), picture);
            }
            return {};
        case 5: {  // Ellipse From Up: one row taller than the picture
            const int Hp = H + 1, cHp = Ceil(double(Hp) / s);
            const Rect clip{0, 0, W, Hp};
            if (i > 0 && i * cHp <= Hp) {
                return Clipped(Region::RoundRect({0, -i * cHp, W + 1, std::min(Hp, i * cHp)}, W, Hp), clip);
            }
            if (i * cHp > Hp) {
                return Clipped(
                    Region::RoundRect({0, -Hp, W + 1, Hp}, ShrinkingCorner(W, i, s), ShrinkingCorner(Hp, i, s)), clip);
            }
            return {};
        }
        case 6:  // Ellipse From Bottom; its phases follow the horizontal progress i cW, as written
            if (i > 0 && i * cW <= W) {
                return Clipped(Region::RoundRect({0, H - std::min(H, i * cH), W + 1, H + i * cH}, W, H), picture);
            }
            if (i * cW > W) {
                return Clipped(
                    Region::RoundRect({0, 0, W + 1, 2 * H}, ShrinkingCorner(W, i, s), ShrinkingCorner(H, i, s)), picture);
            }
            return {};
        default: return {};
    }
}

bool EllipseEndsAfter(int member, int i, int s) { return member <= 2 ? i > s / 1.5 : i > 1.5 * s; }

std::unique_ptr<Effect> MakeEllipseEffect(int member, const EffectSetup& setup) {
    if (member < 1 || member > kEllipseMembers) return nullptr;
    return std::make_unique<RegionSequenceEffect>(member, setup, EllipseFrameRegion, EllipseEndsAfter);
}

}  // namespace trans
