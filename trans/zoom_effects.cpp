#include "trans/zoom_effects.h"

#include <array>
#include <vector>

#include "trans/bitmap_painter.h"
#include "trans/rounding.h"

namespace trans {

TZoom::TZoom(int x, int y, int w, int h, int steps, double dL, double dT, double dR, double dB, gfx::Rect source)
    : stepsLeft_(steps), x_(x), y_(y), w_(w), h_(h), dL_(dL), dR_(dR), dT_(dT), dB_(dB), source_(source) {}

bool TZoom::Step() {
    if (stepsLeft_ <= 0) return false;
    --stepsLeft_;
    x_ += dL_;
    y_ += dT_;
    w_ += dR_ - dL_;
    h_ += dB_ - dT_;
    dest_ = {Round(x_), Round(y_), Round(x_ + w_), Round(y_ + h_)};
    return stepsLeft_ > 0;
}

namespace {

using gfx::Rect;

// Each frame draws every zoom's source, stretched to its current rectangle, onto the screen: straight
// into the painter's target when it allows, otherwise into Scratch and from there.
class ZoomEffect final : public Effect {
public:
    explicit ZoomEffect(const EffectSetup& setup) : W(setup.width), H(setup.height), s(setup.steps) {}

    void Begin(TransitionPictures& pictures) override { pictures_ = &pictures; }

    bool Step() override {
        bool more = false;
        for (auto& zoom : zooms_) more = zoom.Step() || more;
        return more;
    }

    // Straight into the painter's target, all zooms row by row together (DrawNearestRows);
    // otherwise zoom by zoom through Scratch.
    void Paint(FrameCanvas& canvas) override {
        const gfx::Bitmap32& from = pictures_->NewPicture;
        const Rect picture{0, 0, W, H};
        std::vector<NearestStretch> stretches;
        Rect all;
        for (const auto& zoom : zooms_) {
            // Nearest pixel and opaque: the pictures a transition receives carry no other style.
            // Rounding may put an edge half a step outside the picture.
            const Rect shown = gfx::Intersect(zoom.destRect(), picture);
            if (shown.empty() || zoom.sourceRect().empty()) continue;
            stretches.emplace_back(from, zoom.sourceRect(), zoom.destRect(), picture);
            all = gfx::Enclose(all, shown);
        }
        const bool drawn = canvas.DrawStraight(all, [&](const PixelRows& target, int top, int bottom) {
            DrawNearestRows(stretches, target, top, bottom);
        });
        if (drawn) return;
        for (const auto& zoom : zooms_) {
            const Rect shown = gfx::Intersect(zoom.destRect(), picture);
            canvas.Compose(shown, [&](const PixelRows& target, int top, int bottom) {
                StretchNearestRows(target, from, zoom.sourceRect(), zoom.destRect(), top, bottom);
            });
        }
    }

    // Builders use the picture's symbols directly.
    const int W, H, s;

    // A zoom of s steps; edge steps as fractions of the picture per frame.
    void Add(int x, int y, int w, int h, double dL, double dT, double dR, double dB, Rect source) {
        zooms_.emplace_back(x, y, w, h, s, dL, dT, dR, dB, source);
    }
    void Add(int x, int y, int w, int h, double dL, double dT, double dR, double dB) {
        Add(x, y, w, h, dL, dT, dR, dB, {0, 0, W, H});
    }

private:
    TransitionPictures* pictures_ = nullptr;
    std::vector<TZoom> zooms_;
};

using Builder = void (*)(ZoomEffect&);

const std::array<Builder, kZoomMembers> kMembers = {
    // 1 (103) Zoom In
    [](ZoomEffect& e) {
        const double sx = e.W / (2.0 * e.s), sy = e.H / (2.0 * e.s);
        e.Add(e.W / 2, e.H / 2, 0, 0, -sx, -sy, sx, sy);
    },
    // 2 (104) Zoom From Up Left
    [](ZoomEffect& e) { e.Add(0, 0, 0, 0, 0, 0, double(e.W) / e.s, double(e.H) / e.s); },
    // 3 (105) Zoom From Up Right
    [](ZoomEffect& e) { e.Add(e.W, 0, 0, 0, -double(e.W) / e.s, 0, 0, double(e.H) / e.s); },
    // 4 (106) Zoom From Bottom Left
    [](ZoomEffect& e) { e.Add(0, e.H, 0, 0, 0, -double(e.H) / e.s, double(e.W) / e.s, 0); },
    // 5 (107) Zoom From Bottom Right
    [](ZoomEffect& e) { e.Add(e.W, e.H, 0, 0, -double(e.W) / e.s, -double(e.H) / e.s, 0, 0); },
    // 6 (108) Zoom From Left
    [](ZoomEffect& e) { e.Add(0, 0, 0, e.H, 0, 0, double(e.W) / e.s, 0); },
    // 7 (109) Zoom From Up
    [](ZoomEffect& e) { e.Add(0, 0, e.W, 0, 0, 0, 0, double(e.H) / e.s); },
    // 8 (110) Zoom From Right
    [](ZoomEffect& e) { e.Add(e.W, 0, 0, e.H, -double(e.W) / e.s, 0, 0, 0); },
    // 9 (111) Zoom From Bottom
    [](ZoomEffect& e) { e.Add(0, e.H, e.W, 0, 0, -double(e.H) / e.s, 0, 0); },
    // 10 (112) Zoom Door Close Horizontal: each half grows from its own edge
    [](ZoomEffect& e) {
        const double step = e.W / (2.0 * e.s);
        e.Add(0, 0, 0, e.H, 0, 0, step, 0, {0, 0, e.W / 2, e.H});
        e.Add(e.W, 0, 0, e.H, -step, 0, 0, 0, {e.W / 2, 0, e.W, e.H});
    },
    // 11 (113) Zoom Door Close Vertical
    [](ZoomEffect& e) {
        const double step = e.H / (2.0 * e.s);
        e.Add(0, 0, e.W, 0, 0, 0, 0, step, {0, 0, e.W, e.H / 2});
        e.Add(0, e.H, e.W, 0, 0, -step, 0, 0, {0, e.H / 2, e.W, e.H});
    },
    // 12 (114) Quattro Zoom In: each quarter grows from its own centre
    [](ZoomEffect& e) {
        const double sx = e.W / (4.0 * e.s), sy = e.H / (4.0 * e.s);
        const int hw = e.W / 2, hh = e.H / 2, qw = e.W / 4, qh = e.H / 4;
        e.Add(qw, qh, 0, 0, -sx, -sy, sx, sy, {0, 0, hw, hh});
        e.Add(qw + hw, qh, 0, 0, -sx, -sy, sx, sy, {hw, 0, e.W, hh});
        e.Add(qw, hh + qh, 0, 0, -sx, -sy, sx, sy, {0, hh, hw, e.H});
        e.Add(qw + hw, hh + qh, 0, 0, -sx, -sy, sx, sy, {hw, hh, e.W, e.H});
    },
};

}  // namespace

std::unique_ptr<Effect> MakeZoomEffect(int member, const EffectSetup& setup) {
    if (member < 1 || member > kZoomMembers) return nullptr;
    auto effect = std::make_unique<ZoomEffect>(setup);
    kMembers[size_t(member - 1)](*effect);
    return effect;
}

}  // namespace trans
