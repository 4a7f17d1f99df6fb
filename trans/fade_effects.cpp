#include "trans/fade_effects.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/draw.h"
#include "trans/rounding.h"

namespace trans {
namespace {

using gfx::Rect;

// Crossfade (the new picture over the old one at weight V) and Fade To Black (the old picture
// darkening to black, then the new one brightening), for V = d, 2d, ... below 255.
//
// Begin makes the picture drawn over opaque, and blending an opaque picture at master alpha m
// onto another is their weighted mix by m, alpha channel included. So each frame is one pass that
// reads the two pictures (or one and black) and writes the frame, with exactly the pixels of laying
// the old picture (or black) down and blending the other one over it. The frame goes straight into
// the painter's target when it allows that, otherwise into Scratch and from there.
class FadeEffect final : public Effect {
public:
    FadeEffect(bool toBlack, const EffectSetup& setup)
        : toBlack_(toBlack), W(setup.width), H(setup.height), d(std::max(1, 765 / setup.steps)) {}

    RequestCheck requestCheck() const override { return RequestCheck::BeforeFrame; }

    void Begin(TransitionPictures& pictures) override {
        pictures_ = &pictures;
        if (!pictures.newOpaque) gfx::SetAlpha(pictures.NewPicture, 255);
        if (toBlack_ && !pictures.oldOpaque) gfx::SetAlpha(pictures.OldPicture, 255);
    }

    bool Step() override {
        V_ += d;
        return V_ < 255;
    }

    void Paint(FrameCanvas& canvas) override {
        const Rect whole = gfx::Intersect({0, 0, W, H}, gfx::Intersect(pictures_->OldPicture.bounds(), pictures_->NewPicture.bounds()));
        const gfx::Bitmap32* under = &pictures_->OldPicture;
        const gfx::Bitmap32* over = &pictures_->NewPicture;
        uint8_t weight = uint8_t(V_);
        if (toBlack_) {
            under = nullptr;  // black
            // 2 V - 254 is 0 at V = 127: black, as blending at master alpha 0 onto black leaves it.
            if (V_ > 126) {
                weight = uint8_t(std::min(255, 2 * V_ - 254));
            } else {
                over = &pictures_->OldPicture;
                weight = uint8_t(255 - 2 * V_);
            }
        }
        if (!under && black_.size() < size_t(whole.width())) black_.assign(size_t(whole.width()), 0);
        canvas.Compose(whole, [&](const PixelRows& target, int top, int bottom) {
            const size_t n = size_t(whole.width());
            for (int y = top; y < bottom; ++y) {
                const gfx::Pixel* a = under ? under->row(y) + whole.left : black_.data();
                gfx::MixRow(target.row(y) + whole.left, a, over->row(y) + whole.left, n, weight);
            }
        });
    }

private:
    bool toBlack_;
    int W, H;
    int d;  // 765 div s, at least 1
    int V_ = 0;
    TransitionPictures* pictures_ = nullptr;
    std::vector<gfx::Pixel> black_;  // one row of 0 pixels, the colour Fade To Black passes through
};

// A wipe (a TFold) and, one strip position ahead of it, a band a tenth of the picture long in
// which the new picture fades into the old one.
class FadeUnfoldEffect final : public Effect {
public:
    FadeUnfoldEffect(TFold fold, TFoldFade band) : fold_(fold), band_(std::move(band)) {}

    void Begin(TransitionPictures& pictures) override { pictures_ = &pictures; }

    // Only the wipe decides when the run ends.
    bool Step() override {
        const bool more = fold_.Step();
        band_.Step();
        return more;
    }

    // The band is the old picture with the strip blended over it, drawn straight into the
    // painter's target when it allows that.
    void Paint(FrameCanvas& canvas) override {
        canvas.PaintFromNew(fold_.revealedRect(), fold_.destRect());
        const Rect r = gfx::Intersect(band_.rect(), pictures_->OldPicture.bounds());
        if (r.empty()) return;
        // The strip's pixels start at the band's top-left corner. Where rounding makes the band a
        // pixel longer than the strip, that pixel keeps the old picture.
        const Rect& band = band_.rect();
        const int stripLeft = r.left - band.left, stripTop = r.top - band.top;
        const int blendWidth = std::max(0, std::min(r.width(), band_.stripWidth() - stripLeft));
        const gfx::Bitmap32& old = pictures_->OldPicture;
        const gfx::Bitmap32& fresh = pictures_->NewPicture;
        // An opaque new picture blended at a row's alpha gives the pixels of the strip's row with
        // that alpha blended at full strength, without making the row first.
        const bool rowAlphaOnly = !band_.alongRows() && pictures_->newOpaque;
        canvas.Compose(r, [&](const PixelRows& target, int top, int bottom) {
            std::vector<gfx::Pixel> strip(rowAlphaOnly ? 0 : static_cast<size_t>(blendWidth));
            for (int y = top; y < bottom; ++y) {
                gfx::Pixel* to = target.row(y) + r.left;
                gfx::CopyPixels(to, old.row(y) + r.left, size_t(r.width()));
                const int stripRow = y - r.top + stripTop;
                if (stripRow >= band_.stripHeight() || blendWidth <= 0) continue;
                if (rowAlphaOnly) {
                    gfx::BlendRow(to, fresh.row(y) + r.left, size_t(blendWidth), band_.RowAlpha(stripRow));
                } else {
                    band_.StripRow(fresh, stripRow, stripLeft, strip.size(), strip.data());
                    gfx::BlendRow(to, strip.data(), strip.size());
                }
            }
        });
    }

private:
    TFold fold_;
    TFoldFade band_;
    TransitionPictures* pictures_ = nullptr;
};

}  // namespace

std::vector<uint8_t> RampAlphas(Ramp ramp, int length) {
    std::vector<uint8_t> alphas(size_t(std::max(0, length)), 255);
    // A one-pixel band has no slope to spread: it is simply opaque (its formula would divide by 0).
    if (length < 2) return alphas;
    const int last = length - 1;
    const bool opaqueFirst = ramp == Ramp::OpaqueLeft || ramp == Ramp::OpaqueTop;
    for (int k = 0; k < length; ++k) {
        const int weight = opaqueFirst ? last - k : k;
        alphas[size_t(k)] = uint8_t((weight * 255 + last - 1) / last);  // ceil(weight 255 / last)
    }
    return alphas;
}

TFoldFade::TFoldFade(int x, int y, int width, int height, int steps, double stepX, double stepY, int pictureWidth,
                     int pictureHeight, Ramp ramp)
    : fold_(x, y, width, height, steps, stepX, stepY, pictureWidth, pictureHeight),
      ramp_(ramp),
      alphas_(RampAlphas(ramp, ramp == Ramp::OpaqueLeft || ramp == Ramp::OpaqueRight ? std::abs(width) : std::abs(height))),
      stripWidth_(std::abs(width)),
      stripHeight_(std::abs(height)) {}

void TFoldFade::StripRow(const gfx::Bitmap32& newPicture, int k, int i, size_t n, gfx::Pixel* out) const {
    const Rect& r = fold_.destRect();
    const gfx::Pixel* from = newPicture.row(r.top + k) + r.left + i;
    if (alongRows()) {
        const uint8_t* alphas = alphas_.data() + i;
        for (size_t j = 0; j < n; ++j) out[j] = (from[j] & 0x00FFFFFFu) | (gfx::Pixel(alphas[j]) << 24);
    } else {
        const gfx::Pixel a = gfx::Pixel(alphas_[size_t(k)]) << 24;
        for (size_t j = 0; j < n; ++j) out[j] = (from[j] & 0x00FFFFFFu) | a;
    }
}

std::unique_ptr<Effect> MakeFadeEffect(int member, const EffectSetup& setup) {
    if (member < 1 || member > kFadeMembers) return nullptr;
    return std::make_unique<FadeEffect>(member == 2, setup);
}

std::unique_ptr<Effect> MakeFadeUnfoldEffect(int member, const EffectSetup& setup) {
    const int W = setup.width, H = setup.height, s = setup.steps;
    const int cW = Ceil(double(W) / s), cH = Ceil(double(H) / s);
    const int bandW = (W + 9) / 10, bandH = (H + 9) / 10;  // ceil(0.1 W), ceil(0.1 H)
    const double sx = double(W) / s, sy = double(H) / s;
    switch (member) {
        case 1:  // Fade Unfold From Left
            return std::make_unique<FadeUnfoldEffect>(TFold(0, 0, cW, H, s, sx, 0, W, H),
                                                      TFoldFade(cW, 0, bandW, H, s, sx, 0, W, H, Ramp::OpaqueLeft));
        case 2:  // Fade Unfold From Right
            return std::make_unique<FadeUnfoldEffect>(
                TFold(W, 0, -cW, H, s + 1, -sx, 0, W, H),
                TFoldFade(W - cW - bandW, 0, bandW, H, s, -sx, 0, W, H, Ramp::OpaqueRight));
        case 3:  // Fade Unfold From Up
            return std::make_unique<FadeUnfoldEffect>(TFold(0, 0, W, cH, s, 0, sy, W, H),
                                                      TFoldFade(0, cH, W, bandH, s, 0, sy, W, H, Ramp::OpaqueTop));
        case 4:  // Fade Unfold From Bottom
            return std::make_unique<FadeUnfoldEffect>(
                TFold(0, H, W, -cH, s + 1, 0, -sy, W, H),
                TFoldFade(0, H - cH - bandH, W, bandH, s, 0, -sy, W, H, Ramp::OpaqueBottom));
        default: return nullptr;
    }
}

}  // namespace trans
