#include "trans/slide_effects.h"

#include <array>
#include <vector>

#include "trans/movers.h"
#include "trans/rounding.h"

namespace trans {
namespace {

using gfx::Rect;

// The movers of one slide effect, stepped and painted slides first, then folds, each list in
// creation order.
class SlideEffect final : public Effect {
public:
    explicit SlideEffect(const EffectSetup& setup) : W(setup.width), H(setup.height), s(setup.steps) {}

    bool Step() override {
        bool more = false;
        for (auto& slide : slides_) more = slide.Step() || more;
        for (auto& fold : folds_) more = fold.Step() || more;
        return more;
    }

    // A mover that has stopped is not painted again: its rectangle already shows what it would
    // copy, and repainting it every frame would copy most of the screen in the late frames of
    // the staggered effects.
    void Paint(FrameCanvas& canvas) override {
        for (const auto& slide : slides_) {
            if (slide.moved()) canvas.Paint(slide.picture(), slide.sourceRect(), slide.destRect());
        }
        for (const auto& fold : folds_) {
            if (fold.moved()) canvas.PaintFromNew(fold.revealedRect(), fold.destRect());
        }
    }

    // Builders use the picture's symbols directly.
    const int W, H, s;

    void AddSlide(Rect region, int offsetX, int offsetY, double stepX, double stepY, int steps,
                  Surface picture = Surface::New) {
        slides_.emplace_back(offsetX, offsetY, steps, stepX, stepY, region, picture, W, H);
    }
    void AddSlide(Rect region, int offsetX, int offsetY, double stepX, double stepY) {
        AddSlide(region, offsetX, offsetY, stepX, stepY, s);
    }
    void AddFold(int x, int y, int width, int height, double stepX, double stepY, int steps) {
        folds_.emplace_back(x, y, width, height, steps, stepX, stepY, W, H);
    }

    Rect Whole() const { return {0, 0, W, H}; }
    Rect Column(int k) const { return {W * (k - 1) / 10, 0, W * k / 10, H}; }
    Rect Row(int k) const { return {0, H * (k - 1) / 10, W, H * k / 10}; }
    // Bands after the first start (k - 1) * (s div 4) frames later.
    int StaggeredSteps(int k) const { return s + (k - 1) * (s / 4); }

private:
    std::vector<TSlide> slides_;
    std::vector<TFold> folds_;
};

// The whole new picture slides in from the side or corner that (dirX, dirY) points to.
void WholeSlide(SlideEffect& e, int dirX, int dirY) {
    const double sx = double(e.W) / e.s, sy = double(e.H) / e.s;
    e.AddSlide(e.Whole(), dirX * e.W, dirY * e.H, -dirX * sx, -dirY * sy);
}

using Builder = void (*)(SlideEffect&);

const std::array<Builder, kSlideMembers> kMembers = {
    // 1 Slide From Up Left .. 8 Slide From Up
    [](SlideEffect& e) { WholeSlide(e, -1, -1); },
    [](SlideEffect& e) { WholeSlide(e, 1, -1); },
    [](SlideEffect& e) { WholeSlide(e, 1, 1); },
    [](SlideEffect& e) { WholeSlide(e, -1, 1); },
    [](SlideEffect& e) { WholeSlide(e, -1, 0); },
    [](SlideEffect& e) { WholeSlide(e, 1, 0); },
    [](SlideEffect& e) { WholeSlide(e, 0, 1); },
    [](SlideEffect& e) { WholeSlide(e, 0, -1); },
    // 9 Door Close
    [](SlideEffect& e) {
        const int hw = e.W / 2;
        const double step = e.W / (2.0 * e.s);
        e.AddSlide({0, 0, hw, e.H}, -hw, 0, step, 0);
        e.AddSlide({hw, 0, e.W, e.H}, hw, 0, -step, 0);
    },
    // 10 Door Open: the old halves move out, two strips of the new picture grow behind them.
    [](SlideEffect& e) {
        const int hw = e.W / 2;
        const double step = e.W / (2.0 * e.s);
        const int strip = Ceil(step);
        e.AddSlide({0, 0, hw, e.H}, Round(step), 0, -step, 0, e.s, Surface::Old);
        e.AddSlide({hw, 0, e.W, e.H}, Round(-step), 0, step, 0, e.s, Surface::Old);
        e.AddFold(hw - 1, 0, strip, e.H, step, 0, e.s);
        e.AddFold(hw + 1, 0, -strip, e.H, -step, 0, e.s + 1);
    },
    // 11 Close From Corners
    [](SlideEffect& e) {
        const int hw = e.W / 2, hh = e.H / 2;
        const double sx = e.W / (2.0 * e.s), sy = e.H / (2.0 * e.s);
        e.AddSlide({0, 0, hw, hh}, -hw, -hh, sx, sy);
        e.AddSlide({hw, 0, e.W, hh}, hw, -hh, -sx, sy);
        e.AddSlide({0, hh, hw, e.H}, -hw, hh, sx, -sy);
        e.AddSlide({hw, hh, e.W, e.H}, hw, hh, -sx, -sy);
    },
    // 12 Iris Close: a pinwheel of quadrants.
    [](SlideEffect& e) {
        const int hw = e.W / 2, hh = e.H / 2;
        const double sx = e.W / (2.0 * e.s), sy = e.H / (2.0 * e.s);
        e.AddSlide({0, 0, hw, hh}, -hw, 0, sx, 0);
        e.AddSlide({hw, 0, e.W, hh}, 0, -hh, 0, sy);
        e.AddSlide({0, hh, hw, e.H}, 0, hh, 0, -sy);
        e.AddSlide({hw, hh, e.W, e.H}, hw, 0, -sx, 0);
    },
    // 13 Sliding Jaws Vertical
    [](SlideEffect& e) {
        const double sy = double(e.H) / e.s;
        for (int i = 1; i <= 5; ++i) e.AddSlide(e.Column(2 * i - 1), 0, -e.H, 0, sy);
        for (int i = 1; i <= 5; ++i) e.AddSlide(e.Column(2 * i), 0, e.H, 0, -sy);
    },
    // 14 Falling Columns
    [](SlideEffect& e) {
        const double sy = double(e.H) / e.s;
        for (int k = 1; k <= 10; ++k) {
            e.AddSlide(e.Column(k), 0, Round(0.75 * e.H * (k - 1) - double(k) * e.H), 0, sy, e.StaggeredSteps(k));
        }
    },
    // 15 Sliding Jaws Horizontal
    [](SlideEffect& e) {
        const double sx = double(e.W) / e.s;
        for (int i = 1; i <= 5; ++i) e.AddSlide(e.Row(2 * i - 1), -e.W, 0, sx, 0);
        for (int i = 1; i <= 5; ++i) e.AddSlide(e.Row(2 * i), e.W, 0, -sx, 0);
    },
    // 16 Sliding Columns (rows, from the left)
    [](SlideEffect& e) {
        const double sx = double(e.W) / e.s;
        for (int k = 1; k <= 10; ++k) {
            e.AddSlide(e.Row(k), Round(0.75 * e.W * (k - 1) - double(k) * e.W), 0, sx, 0, e.StaggeredSteps(k));
        }
    },
    // 17 Vertical Two Part Slide
    [](SlideEffect& e) {
        const int hw = e.W / 2;
        const double sy = double(e.H) / e.s;
        e.AddSlide({0, 0, hw, e.H}, 0, -e.H, 0, sy);
        e.AddSlide({hw, 0, e.W, e.H}, 0, e.H, 0, -sy);
    },
    // 18 Horizontal Two Part Slide
    [](SlideEffect& e) {
        const int hh = e.H / 2;
        const double sx = double(e.W) / e.s;
        e.AddSlide({0, 0, e.W, hh}, -e.W, 0, sx, 0);
        e.AddSlide({0, hh, e.W, e.H}, e.W, 0, -sx, 0);
    },
    // 19 Sliding Columns From Sides: every row split at a staircase.
    [](SlideEffect& e) {
        const double sx = double(e.W) / e.s;
        for (int k = 1; k <= 10; ++k) {
            const Rect row = e.Row(k);
            e.AddSlide({0, row.top, Round(e.W - e.W * (0.1 * (k - 1))), row.bottom},
                       Round(0.75 * e.W * (k - 1) - double(k) * e.W), 0, sx, 0, e.StaggeredSteps(k));
        }
        for (int j = 1; j <= 10; ++j) {
            const Rect row = e.Row(11 - j);
            e.AddSlide({Round(e.W * (0.1 * j)), row.top, e.W, row.bottom},
                       Round(double(j) * e.W - 0.75 * e.W * (j - 1)), 0, -sx, 0, e.StaggeredSteps(j));
        }
    },
    // 20 Sliding Columns From Up & Bottom: the lower parts begin one row above the split.
    [](SlideEffect& e) {
        const double sy = double(e.H) / e.s;
        for (int k = 1; k <= 10; ++k) {
            const Rect col = e.Column(k);
            e.AddSlide({col.left, 0, col.right, Round(e.H - e.H * (0.1 * (k - 1)))}, 0,
                       Round(0.75 * e.H * (k - 1) - double(k) * e.H), 0, sy, e.StaggeredSteps(k));
        }
        for (int j = 1; j <= 10; ++j) {
            const Rect col = e.Column(11 - j);
            e.AddSlide({col.left, Round(e.H * (0.1 * j)) - 1, col.right, e.H}, 0,
                       Round(double(j) * e.H - 0.75 * e.H * (j - 1)), 0, -sy, e.StaggeredSteps(j));
        }
    },
    // 21 Blinds Slide Right
    [](SlideEffect& e) {
        const double sx = e.W / (10.0 * e.s);
        for (int k = 1; k <= 10; ++k) e.AddSlide(e.Column(k), -Ceil(e.W / 10.0), 0, sx, 0);
    },
    // 22 Blinds Slide Left
    [](SlideEffect& e) {
        const double sx = e.W / (10.0 * e.s);
        for (int k = 1; k <= 10; ++k) e.AddSlide(e.Column(k), Ceil(e.W / 10.0), 0, -sx, 0);
    },
};

}  // namespace

std::unique_ptr<Effect> MakeSlideEffect(int member, const EffectSetup& setup) {
    if (member < 1 || member > kSlideMembers) return nullptr;
    auto effect = std::make_unique<SlideEffect>(setup);
    kMembers[size_t(member - 1)](*effect);
    return effect;
}

}  // namespace trans
