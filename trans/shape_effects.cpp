#include "trans/shape_effects.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "trans/region_reveal.h"
#include "trans/rounding.h"

namespace trans {
namespace {

using gfx::Point;
using gfx::Region;

constexpr int kTriangles = 11;

// The symbols of one frame.
struct Frame {
    int W, H, s, i;
    int R, S;  // W div 2, H div 2
    int a, b;  // ceil(i W / s), ceil(i H / s)

    Frame(int W_, int H_, int s_, int i_)
        : W(W_), H(H_), s(s_), i(i_), R(W_ / 2), S(H_ / 2), a(Ceil(double(i_) * W_ / s_)), b(Ceil(double(i_) * H_ / s_)) {}
};

Region T(Point p0, Point p1, Point p2) { return Region::Triangle(p0, p1, p2); }

Region U(std::initializer_list<Region> parts) {
    Region all;
    for (const Region& part : parts) all = gfx::Unite(all, part);
    return all;
}

// The hand of the quarter clocks sweeps its first edge while v <= first, then the whole first
// triangle once (the frame that crosses the far corner), then the second edge.
struct QuarterSweep {
    int v, vBefore;  // ceil(i (W + H) / s) and the same for i - 1
    double along;    // i (W + H) / s
};

QuarterSweep Sweep(const Frame& f) {
    const double total = double(f.W) + f.H;
    return {Ceil(f.i * total / f.s), Ceil((f.i - 1) * total / f.s), f.i * total / f.s};
}

// Triangles (member 11): one triangle at the origin and one on each point of a 7 x 7 grid, all
// the same shape. Same-shaped triangles turn the same way, so their union is one winding-rule
// polygon that visits them in turn: from grid point to grid point down one column and up the
// next, drawing each triangle on the way, then back along the same path. Each step between
// points is walked once each way and adds nothing to the winding number anywhere; each triangle
// adds 1 inside itself. So the pixels are exactly those of the union, found in one pass over
// the rows instead of 50 triangles and their unions. (The origin's triangle is the grid's first.)
Region Triangles(const Frame& f) {
    const int c = (f.s + 1) / 2;  // ceil(0.5 s)
    const int i = f.i > c ? f.s + 1 : f.i;
    const double n = double(i) * f.H / c / 3, m = double(i) * f.W / c / 3;
    const int cn = Ceil(n), cm = Ceil(m);
    std::vector<Point> stops;
    for (int j = 0; j <= 6; ++j) {
        for (int step = 0; step <= 6; ++step) {
            const int k = j % 2 == 0 ? step : 6 - step;
            stops.push_back({f.W * j / 6, f.H * k / 6});
        }
    }
    std::vector<Point> path;
    path.reserve(stops.size() * 5);
    for (const Point p : stops) {
        path.insert(path.end(), {p, {p.x, p.y + cn}, {p.x + cm, p.y}, p});
    }
    for (size_t k = stops.size() - 1; k-- > 0;) path.push_back(stops[k]);
    return Region::Polygon(path);
}

using Builder = Region (*)(const Frame&);

const std::array<Builder, kShapeMembers> kMembers = {
    // 1 (77) Diagonal Unfold From Up Left
    [](const Frame& f) {
        return T({0, 0}, {0, Ceil(2.0 * f.i * f.H / f.s)}, {Ceil(2.0 * f.i * f.W / f.s), 0});
    },
    // 2 (78) Diagonal Unfold From Up Right
    [](const Frame& f) {
        return T({f.W, 0}, {f.W, Ceil(2.0 * f.i * f.H / f.s)}, {f.W - Ceil(2.0 * f.i * f.W / f.s), 0});
    },
    // 3 (79) Diagonal Unfold From Bottom Right
    [](const Frame& f) {
        return T({f.W, f.H}, {f.W, f.H - Ceil(2.0 * f.i * f.H / f.s)}, {f.W - Ceil(2.0 * f.i * f.W / f.s), f.H});
    },
    // 4 (80) Diagonal Unfold From Bottom Left
    [](const Frame& f) {
        return T({0, f.H}, {0, f.H - Ceil(2.0 * f.i * f.H / f.s)}, {Ceil(2.0 * f.i * f.W / f.s), f.H});
    },
    // 5 (81) Propeller Clockwise
    [](const Frame& f) {
        const Point c{f.R, f.S};
        return U({T({0, 0}, c, {f.a, 0}), T({0, f.H}, c, {0, f.H - f.b}), T({f.W, f.H}, c, {f.W - f.a, f.H}),
                  T({f.W, 0}, c, {f.W, f.b})});
    },
    // 6 (82) Propeller Counter-Clockwise
    [](const Frame& f) {
        const Point c{f.R, f.S};
        return U({T({f.W, 0}, c, {f.W - f.a, 0}), T({0, 0}, c, {0, f.b}), T({0, f.H}, c, {f.a, f.H}),
                  T({f.W, f.H}, c, {f.W, f.H - f.b})});
    },
    // 7 (83) Clock: one hand sweeps the top, right, bottom and left edges in turn
    [](const Frame& f) {
        const Point c{f.R, f.S};
        const double s = f.s;
        if (f.i <= s / 4) return T({0, 0}, c, {Ceil(4.0 * f.i * f.W / s), 0});
        if (f.i <= s / 2) return T({f.W, 0}, c, {f.W, Ceil(4.0 * f.H * (f.i - s / 4) / s)});
        if (f.i <= 3 * s / 4) return T({f.W, f.H}, c, {f.W - Ceil(4.0 * f.W * (f.i - s / 2) / s), f.H});
        return T({0, f.H}, c, {0, f.H - Ceil(4.0 * f.H * (f.i - 3 * s / 4) / s)});
    },
    // 8 (84) Clock Counter-Clockwise: left, bottom, right and top edges
    [](const Frame& f) {
        const Point c{f.R, f.S};
        const double s = f.s;
        if (f.i <= s / 4) return T({0, 0}, c, {0, Ceil(4.0 * f.i * f.H / s)});
        if (f.i <= s / 2) return T({0, f.H}, c, {Ceil(4.0 * f.W * (f.i - s / 4) / s), f.H});
        if (f.i <= 3 * s / 4) return T({f.W, f.H}, c, {f.W, f.H - Ceil(4.0 * f.H * (f.i - s / 2) / s)});
        return T({f.W, 0}, c, {f.W - Ceil(4.0 * f.W * (f.i - 3 * s / 4) / s), 0});
    },
    // 9 (85) Chaos Star: the far corners turn by one radian per frame. Both of their
    // coordinates are offset by R, as the effect has always drawn it.
    [](const Frame& f) {
        const double i = f.i, turn = i + std::numbers::pi / 2;
        return T({f.R, f.S}, {Round(std::cos(i) * i * f.H / f.s) + f.R, Round(std::sin(i) * i * f.W / f.s) + f.R},
                 {Round(std::cos(turn) * i * f.H / f.s) + f.R, Round(std::sin(turn) * i * f.W / f.s) + f.R});
    },
    // 10 (86) Window Washer
    [](const Frame& f) {
        return U({T({0, 0}, {0, f.H}, {f.a, f.H - f.b}), T({f.W, f.H}, {f.W, 0}, {f.W - f.a, f.b})});
    },
    // 11 (87) Triangles
    Triangles,
    // 12 (88) Quarter Clock To Bottom Right: hinged at the bottom-left corner
    [](const Frame& f) {
        const QuarterSweep q = Sweep(f);
        if (q.v <= f.W) return T({0, 0}, {0, f.H}, {q.v, 0});
        if (q.vBefore <= f.W) return T({0, 0}, {0, f.H}, {f.W, 0});
        return T({f.W, 0}, {0, f.H}, {f.W, Ceil(q.along - f.W)});
    },
    // 13 (89) Quarter Clock To Up Left
    [](const Frame& f) {
        const QuarterSweep q = Sweep(f);
        if (q.v <= f.H) return T({f.W, f.H}, {0, f.H}, {f.W, f.H - q.v});
        if (q.vBefore <= f.H) return T({0, f.H}, {f.W, f.H}, {f.W, 0});
        return T({f.W, 0}, {0, f.H}, {f.W - Ceil(q.along - f.H), 0});
    },
    // 14 (90) Quarter Clock To Up Left, hinged at the top-right corner
    [](const Frame& f) {
        const QuarterSweep q = Sweep(f);
        if (q.v <= f.W) return T({f.W, f.H}, {f.W, 0}, {f.W - q.v, f.H});
        if (q.vBefore <= f.W) return T({f.W, f.H}, {f.W, 0}, {0, f.H});
        return T({0, f.H}, {f.W, 0}, {0, f.H - Ceil(q.along - f.W)});
    },
    // 15 (91) Quarter Clock To Bottom Left
    [](const Frame& f) {
        const QuarterSweep q = Sweep(f);
        if (q.v <= f.H) return T({0, 0}, {f.W, 0}, {0, q.v});
        if (q.vBefore <= f.H) return T({f.W, 0}, {0, 0}, {0, f.H});
        return T({0, f.H}, {f.W, 0}, {Ceil(q.along - f.H), f.H});
    },
    // 16 (92) Diamond In
    [](const Frame& f) {
        return U({T({0, 0}, {0, f.b}, {f.a, 0}), T({f.W, 0}, {f.W, f.b}, {f.W - f.a, 0}),
                  T({f.W, f.H}, {f.W, f.H - f.b}, {f.W - f.a, f.H}), T({0, f.H}, {0, f.H - f.b}, {f.a, f.H})});
    },
    // 17 (93) Diamond Out
    [](const Frame& f) {
        const Point c{f.R, f.S};
        return U({T(c, {f.R, f.S - f.b}, {f.R - f.a, f.S}), T(c, {f.R, f.S - f.b}, {f.R + f.a, f.S}),
                  T(c, {f.R, f.S + f.b}, {f.R + f.a, f.S}), T(c, {f.R, f.S + f.b}, {f.R - f.a, f.S})});
    },
    // 18 (94) Diagonal Unfold From Corners 1
    [](const Frame& f) {
        return U({T({0, 0}, {0, f.b}, {f.a, 0}), T({f.W, f.H}, {f.W, f.H - f.b}, {f.W - f.a, f.H})});
    },
    // 19 (95) Diagonal Unfold From Corners 2
    [](const Frame& f) {
        return U({T({f.W, 0}, {f.W, f.b}, {f.W - f.a, 0}), T({0, f.H}, {0, f.H - f.b}, {f.a, f.H})});
    },
};

}  // namespace

Region ShapeFrameRegion(int member, int i, int W, int H, int s) {
    if (member < 1 || member > kShapeMembers) return {};
    return kMembers[size_t(member - 1)](Frame(W, H, s, i));
}

bool ShapeEndsAfter(int member, int i, int s) { return i >= s || (member == kTriangles && i > (s + 1) / 2); }

std::unique_ptr<Effect> MakeShapeEffect(int member, const EffectSetup& setup) {
    if (member < 1 || member > kShapeMembers) return nullptr;
    return std::make_unique<RegionSequenceEffect>(member, setup, ShapeFrameRegion, ShapeEndsAfter);
}

}  // namespace trans
