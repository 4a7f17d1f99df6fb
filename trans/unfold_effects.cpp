#include "trans/unfold_effects.h"

#include <algorithm>
#include <array>
#include <vector>

#include "trans/movers.h"
#include "trans/rounding.h"

namespace trans {
namespace {

// Every strip is stepped every frame; a strip that has stopped is not painted again (it copies
// the new picture in place, so its rectangle already shows it).
class UnfoldEffect final : public Effect {
public:
    explicit UnfoldEffect(const EffectSetup& setup)
        : W(setup.width), H(setup.height), s(setup.steps), cW(Ceil(double(W) / s)), cH(Ceil(double(H) / s)) {}

    bool Step() override {
        bool more = false;
        for (auto& fold : folds_) more = fold.Step() || more;
        return more;
    }

    void Paint(FrameCanvas& canvas) override {
        for (const auto& fold : folds_) {
            if (fold.moved()) canvas.PaintFromNew(fold.revealedRect(), fold.destRect());
        }
    }

    const int W, H, s;
    const int cW, cH;  // ceil(W/s), ceil(H/s)

    void Add(int x, int y, int width, int height, double stepX, double stepY, int steps) {
        folds_.emplace_back(x, y, width, height, steps, stepX, stepY, W, H);
    }

private:
    std::vector<TFold> folds_;
};

// A few members derive their own step count from s and the picture; a picture of one or two
// pixels would make it 0 and every step a division by zero, so it is kept at 1 or more.
int AtLeastOne(int m) { return std::max(1, m); }

// The lines of members 25 to 34: 32 strips, odd ones of one kind and even ones of another.
enum class Line { Left, LeftLate, Right, RightLate, Top, TopLate, Bottom, BottomLate };

void AddLine(UnfoldEffect& e, Line kind, int pos, int size) {
    const double sx = double(e.W) / e.s, sy = double(e.H) / e.s;
    switch (kind) {
        case Line::Left: e.Add(0, pos, e.cW, size, sx, 0, e.s); break;
        case Line::LeftLate: e.Add(-e.W, pos, e.cW, size, sx, 0, 2 * e.s); break;
        case Line::Right: e.Add(e.W, pos, -e.cW, size, -sx, 0, e.s + 1); break;
        case Line::RightLate: e.Add(2 * e.W, pos, -e.cW, size, -sx, 0, 2 * e.s + 1); break;
        case Line::Top: e.Add(pos, 0, size, e.cH, 0, sy, e.s); break;
        case Line::TopLate: e.Add(pos, -e.H, size, e.cH, 0, sy, 2 * e.s); break;
        case Line::Bottom: e.Add(pos, e.H, size, -e.cH, 0, -sy, e.s + 1); break;
        case Line::BottomLate: e.Add(pos, 2 * e.H, size, -e.cH, 0, -sy, 2 * e.s + 1); break;
    }
}

void Lines(UnfoldEffect& e, Line odd, Line even) {
    const bool rows = odd == Line::Left || odd == Line::Right;
    const int size = rows ? Ceil(e.H / 32.0) : Ceil(e.W / 32.0);
    for (int R = 1; R <= 32; ++R) AddLine(e, R % 2 == 1 ? odd : even, (R - 1) * size, size);
}

using Builder = void (*)(UnfoldEffect&);

const std::array<Builder, kUnfoldMembers> kMembers = {
    // 1 (23) Unfold From Left
    [](UnfoldEffect& e) { e.Add(0, 0, e.cW, e.H, double(e.W) / e.s, 0, e.s); },
    // 2 (24) Unfold From Right
    [](UnfoldEffect& e) { e.Add(e.W, 0, -e.cW, e.H, -double(e.W) / e.s, 0, e.s + 1); },
    // 3 (25) Unfold From Up
    [](UnfoldEffect& e) { e.Add(0, 0, e.W, e.cH, 0, double(e.H) / e.s, e.s); },
    // 4 (26) Unfold From Bottom
    [](UnfoldEffect& e) { e.Add(0, e.H, e.W, -e.cH, 0, -double(e.H) / e.s, e.s + 1); },
    // 5 (27) Unfold From Up Left: an L moving diagonally.
    [](UnfoldEffect& e) {
        const double sx = double(e.W) / e.s, sy = double(e.H) / e.s;
        e.Add(0, -e.H, e.cW, e.H, sx, sy, e.s);
        e.Add(-e.W, 0, e.W + e.cW, e.cH, sx, sy, e.s);
    },
    // 6 (28) Unfold From Up Right
    [](UnfoldEffect& e) {
        const double sx = double(e.W) / e.s, sy = double(e.H) / e.s;
        e.Add(e.W, -e.H, -e.cW, e.H, -sx, sy, e.s + 1);
        e.Add(2 * e.W, 0, -(e.W + e.cW), e.cH, -sx, sy, e.s + 1);
    },
    // 7 (29) Unfold From Bottom Right
    [](UnfoldEffect& e) {
        const double sx = double(e.W) / e.s, sy = double(e.H) / e.s;
        e.Add(e.W, 2 * e.H, -e.cW, -e.H, -sx, -sy, e.s + 1);
        e.Add(2 * e.W, e.H, -(e.W + e.cW), -e.cH, -sx, -sy, e.s + 1);
    },
    // 8 (30) Unfold From Bottom Left
    [](UnfoldEffect& e) {
        const double sx = double(e.W) / e.s, sy = double(e.H) / e.s;
        e.Add(0, 2 * e.H, e.cW, -e.H, sx, -sy, e.s + 1);
        e.Add(-e.W, e.H, e.W + e.cW, -e.cH, sx, -sy, e.s + 1);
    },
    // 9 (31) Unfold From Both Sides
    [](UnfoldEffect& e) {
        const double sx = e.W / (2.0 * e.s);
        const int c2 = Ceil(sx);
        e.Add(0, 0, c2, e.H, sx, 0, e.s);
        e.Add(e.W, 0, -c2, e.H, -sx, 0, e.s + 1);
    },
    // 10 (32) Unfold From Middle To Sides
    [](UnfoldEffect& e) {
        const double sx = e.W / (2.0 * e.s);
        const int c2 = Ceil(sx);
        e.Add(e.W / 2, 0, c2, e.H, sx, 0, e.s);
        e.Add(e.W / 2, 0, -c2, e.H, -sx, 0, e.s + 1);
    },
    // 11 (33) Unfold From All Corners: quarter blocks from outside the corners.
    [](UnfoldEffect& e) {
        const int hw = e.W / 2, hh = e.H / 2;
        const double sx = e.W / (2.0 * e.s), sy = e.H / (2.0 * e.s);
        e.Add(-hw, -hh, hw, hh, sx, sy, e.s + 1);
        e.Add(e.W + hw, e.H + hh, -hw, -hh, -sx, -sy, e.s + 1);
        e.Add(e.W + hw, -hh, -hw, hh, -sx, sy, e.s + 2);
        e.Add(-hw, e.H + hh, hw, -hh, sx, -sy, e.s + 2);
    },
    // 12 (34) Unfolding Iris: four half-length strips in a pinwheel.
    [](UnfoldEffect& e) {
        const double sx = e.W / (2.0 * e.s), sy = e.H / (2.0 * e.s);
        const int c2 = Ceil(sx), halfW = Ceil(e.W / 2.0), halfH = Ceil(e.H / 2.0), ch2 = Ceil(sy);
        e.Add(0, 0, c2, halfH, sx, 0, e.s + 1);
        e.Add(e.W / 2, 0, halfW, ch2, 0, sy, e.s + 1);
        e.Add(e.W, e.H / 2, c2, halfH, -sx, 0, e.s + 1);
        e.Add(0, e.H, halfW, ch2, 0, -sy, e.s + 1);
    },
    // 13 (35) Unfolding Vertical Jaws
    [](UnfoldEffect& e) {
        const double sy = double(e.H) / e.s;
        const int width = Ceil(e.W / 10.0);
        for (int k = 1; k <= 10; ++k) {
            const int x = Round(e.W * (k - 1) / 10.0);
            if (k % 2 == 1) {
                e.Add(x, 0, width, e.cH, 0, sy, e.s);
            } else {
                e.Add(x, e.H, width, -e.cH, 0, -sy, e.s + 1);
            }
        }
    },
    // 14 (36) Unfolding Falling Columns
    [](UnfoldEffect& e) {
        const double sy = double(e.H) / e.s;
        const int width = Ceil(e.W / 10.0);
        for (int k = 1; k <= 10; ++k) {
            e.Add(Round(e.W * (k - 1) / 10.0), Round(-0.5 * e.H * (k - 1)), width, e.cH, 0, sy,
                  e.s + (k - 1) * (e.s / 2));
        }
    },
    // 15 (37) Unfolding Horizontal Jaws
    [](UnfoldEffect& e) {
        const double sx = double(e.W) / e.s;
        const int height = Ceil(e.H / 10.0);
        for (int k = 1; k <= 10; ++k) {
            const int y = Round(e.H * (k - 1) / 10.0);
            if (k % 2 == 1) {
                e.Add(0, y, e.cW, height, sx, 0, e.s);
            } else {
                e.Add(e.W, y, -e.cW, height, -sx, 0, e.s + 1);
            }
        }
    },
    // 16 (38) Unfolding Horizontal Columns
    [](UnfoldEffect& e) {
        const double sx = double(e.W) / e.s;
        const int height = Ceil(e.H / 10.0);
        for (int k = 1; k <= 10; ++k) {
            e.Add(Round(-0.5 * e.W * (k - 1)), Round(e.H * (k - 1) / 10.0), e.cW, height, sx, 0,
                  e.s + (k - 1) * (e.s / 2));
        }
    },
    // 17 (39) Vertical Two Part Unfold
    [](UnfoldEffect& e) {
        const double sy = double(e.H) / e.s;
        e.Add(0, 0, e.W / 2, e.cH, 0, sy, e.s);
        e.Add(e.W / 2, e.H, e.W, -e.cH, 0, -sy, e.s + 1);
    },
    // 18 (40) Horizontal Two Part Unfold
    [](UnfoldEffect& e) {
        const double sx = double(e.W) / e.s;
        e.Add(0, 0, e.cW, e.H / 2, sx, 0, e.s);
        e.Add(e.W, e.H / 2, -e.cW, e.H, -sx, 0, e.s + 1);
    },
    // 19 (41) Unfolding Columns Horizontally: each row wiped from both ends to a staircase.
    [](UnfoldEffect& e) {
        const double sx = double(e.W) / e.s;
        const int width = Ceil(sx + 1), height = Ceil(e.H / 10.0);
        for (int k = 1; k <= 10; ++k) {
            e.Add(Round(-0.25 * e.W * (k - 1)), e.H * (k - 1) / 10, width, height, sx, 0,
                  Round(e.s + 0.15 * e.s * (k - 1)));
        }
        for (int k = 1; k <= 10; ++k) {
            e.Add(Round(e.W + 0.25 * e.W * (k - 1)), e.H * (11 - k) / 10, -width, height, -sx, 0,
                  Round(e.s + 0.15 * e.s * (k - 1)));
        }
    },
    // 20 (42) Unfolding Columns Vertically
    [](UnfoldEffect& e) {
        const double sy = double(e.H) / e.s;
        const int width = Ceil(e.W / 10.0);
        for (int k = 1; k <= 10; ++k) {
            e.Add(e.W * (k - 1) / 10, Round(-0.25 * e.H * (k - 1)), width, Ceil(sy + 1), 0, sy,
                  Round(e.s + 0.15 * e.s * (k - 1)));
        }
        for (int k = 1; k <= 10; ++k) {
            e.Add(e.W * (11 - k) / 10, Round(e.H + 0.25 * e.H * (k - 1)), width, -e.cH, 0, -sy,
                  Round(e.s + 0.15 * e.s * (k - 1)));
        }
    },
    // 21 (43) Vertical Lines From Sides: two combs from both sides fill each other's gaps.
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s, e.W / 2));
        const double sx = double(e.W) / m;
        const int width = Ceil(e.W / (2.0 * m));
        e.Add(0, 0, width, e.H, sx, 0, m);
        e.Add(e.W, 0, -width, e.H, -sx, 0, m);
    },
    // 22 (44) Horizontal Lines From Up & Bottom
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s, e.H / 2));
        const double sy = double(e.H) / m;
        const int height = Ceil(e.H / (2.0 * m));
        e.Add(0, 0, e.W, height, 0, sy, m);
        e.Add(0, e.H, e.W, -height, 0, -sy, m);
    },
    // 23 (45) Vertical Lines From Left & Back: the second comb comes back on a second pass.
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s, e.W / 2));
        const double sx = double(e.W) / m;
        e.Add(0, 0, Ceil(e.W / (2.0 * m)), e.H, sx, 0, m);
        e.Add(2 * e.W, 0, -Ceil(e.W / (2.0 * m) + 1), e.H, -sx, 0, 2 * m);
    },
    // 24 (46) Horizontal Lines From Up & Back
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s, e.H / 2));
        const double sy = double(e.H) / m;
        e.Add(0, 0, e.W, Ceil(e.H / (2.0 * m)), 0, sy, m);
        e.Add(0, 2 * e.H, e.W, -Ceil(e.H / (2.0 * m) + 1), 0, -sy, 2 * m);
    },
    // 25 (47) .. 34 (56): 32 lines.
    [](UnfoldEffect& e) { Lines(e, Line::Left, Line::LeftLate); },
    [](UnfoldEffect& e) { Lines(e, Line::Right, Line::RightLate); },
    [](UnfoldEffect& e) { Lines(e, Line::Left, Line::RightLate); },
    [](UnfoldEffect& e) { Lines(e, Line::Right, Line::LeftLate); },
    [](UnfoldEffect& e) { Lines(e, Line::Left, Line::Right); },
    [](UnfoldEffect& e) { Lines(e, Line::Top, Line::TopLate); },
    [](UnfoldEffect& e) { Lines(e, Line::Bottom, Line::BottomLate); },
    [](UnfoldEffect& e) { Lines(e, Line::Top, Line::BottomLate); },
    [](UnfoldEffect& e) { Lines(e, Line::Bottom, Line::TopLate); },
    [](UnfoldEffect& e) { Lines(e, Line::Top, Line::Bottom); },
    // 35 (57) Cross Lines From Bottom Left: a vertical and a horizontal comb, then their
    // complements.
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s, e.H / 2));
        const double sx = double(e.W) / m, sy = double(e.H) / m;
        const int cw = Ceil(e.W / (2.0 * m)), ch = Ceil(e.H / (2.0 * m));
        e.Add(0, 0, cw, e.H, sx, 0, m);
        e.Add(0, e.H - 1, e.W, -ch, 0, -sy, m);
        e.Add(0, -e.H - 1, e.W, Ceil(e.H / (2.0 * m) + 1), 0, sy, 2 * m);
        e.Add(2 * e.W, 0, -Ceil(e.W / (2.0 * m) + 1), e.H, -sx, 0, 2 * m);
    },
    // 36 (58) Cross Lines From Up Left
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s, e.H / 2));
        const double sx = double(e.W) / m, sy = double(e.H) / m;
        e.Add(0, 0, Ceil(e.W / (2.0 * m)), e.H, sx, 0, m);
        e.Add(0, 0, e.W, Ceil(e.H / (2.0 * m)), 0, sy, m);
        e.Add(0, 2 * e.H, e.W, -Ceil(e.H / (2.0 * m) + 1), 0, -sy, 2 * m);
        e.Add(2 * e.W, 0, -Ceil(e.W / (2.0 * m) + 1), e.H, -sx, 0, 2 * m);
    },
    // 37 (59) Cross Lines From Bottom Right
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s, e.H / 2));
        const double sx = double(e.W) / m, sy = double(e.H) / m;
        e.Add(e.W - 1, 0, -Ceil(e.W / (2.0 * m)), e.H, -sx, 0, m);
        e.Add(0, e.H - 1, e.W, -Ceil(e.H / (2.0 * m)), 0, -sy, m);
        e.Add(0, -e.H - 1, e.W, Ceil(e.H / (2.0 * m) + 1), 0, sy, 2 * m);
        e.Add(-e.W - 1, 0, Ceil(e.W / (2.0 * m) + 1), e.H, sx, 0, 2 * m);
    },
    // 38 (60) Cross Lines From Up Right
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s, e.H / 2));
        const double sx = double(e.W) / m, sy = double(e.H) / m;
        e.Add(e.W - 1, 0, -Ceil(e.W / (2.0 * m)), e.H, -sx, 0, m);
        e.Add(0, 0, e.W, Ceil(e.H / (2.0 * m)), 0, sy, m);
        e.Add(0, 2 * e.H, e.W, -Ceil(e.H / (2.0 * m) + 1), 0, -sy, 2 * m);
        e.Add(-e.W - 1, 0, Ceil(e.W / (2.0 * m) + 1), e.H, sx, 0, 2 * m);
    },
    // 39 (61) Sweep From Left: ten columns one after another, alternately down and up.
    [](UnfoldEffect& e) {
        const int m = std::max(4, e.s / 3);
        const double sy = double(e.H) / m;
        const int width = Ceil(e.W / 10.0), height = Ceil(sy);
        for (int k = 1; k <= 10; ++k) {
            const int x = Round(e.W * (k - 1) / 10.0);
            if (k % 2 == 1) {
                e.Add(x, -(k - 1) * e.H, width, height, 0, sy, m * k);
            } else {
                e.Add(x, k * e.H, width, -height, 0, -sy, m * k + 1);
            }
        }
    },
    // 40 (62) Sweep From Up
    [](UnfoldEffect& e) {
        const int m = std::max(4, e.s / 3);
        const double sx = double(e.W) / m;
        const int width = Ceil(sx), height = Ceil(e.H / 10.0);
        for (int k = 1; k <= 10; ++k) {
            const int y = Round(e.H * (k - 1) / 10.0);
            if (k % 2 == 1) {
                e.Add(-(k - 1) * e.W, y, width, height, sx, 0, m * k);
            } else {
                e.Add(k * e.W, y, -width, height, -sx, 0, m * k + 1);
            }
        }
    },
    // 41 (63) Download From Left: four passes, each filling the next quarter of every cell.
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s / 4, e.H / 4));
        const int q = Ceil(e.W / (4.0 * m));
        for (int j = 0; j < 4; ++j) e.Add(j * q - j * e.W, 0, q, e.H, double(e.W) / m, 0, (j + 1) * m);
    },
    // 42 (64) Download From Up
    [](UnfoldEffect& e) {
        const int m = AtLeastOne(std::min(e.s / 4, e.H / 4));
        const int q = Ceil(e.H / (4.0 * m));
        for (int j = 0; j < 4; ++j) e.Add(0, j * q - j * e.H, e.W, q, 0, double(e.H) / m, (j + 1) * m);
    },
};

}  // namespace

std::unique_ptr<Effect> MakeUnfoldEffect(int member, const EffectSetup& setup) {
    if (member < 1 || member > kUnfoldMembers) return nullptr;
    auto effect = std::make_unique<UnfoldEffect>(setup);
    kMembers[size_t(member - 1)](*effect);
    return effect;
}

}  // namespace trans
