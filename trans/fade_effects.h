#pragma once
// Effects 115 to 120: the pictures mixed by weight. A crossfade, a fade through black, and four
// wipes whose leading edge is a band where the new picture fades into the old one.

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/bitmap32.h"
#include "trans/effect.h"
#include "trans/movers.h"

namespace trans {

inline constexpr int kFadeMembers = 2;
inline constexpr int kFadeUnfoldMembers = 4;

// member = effect number - 114: 1 Crossfade, 2 Fade To Black; nullptr outside that range.
std::unique_ptr<Effect> MakeFadeEffect(int member, const EffectSetup& setup);

// member = effect number - 116, 1..4 (from the left, right, top, bottom); nullptr outside.
std::unique_ptr<Effect> MakeFadeUnfoldEffect(int member, const EffectSetup& setup);

// The direction of a fold-fade's alpha ramp: which side of the band is opaque.
enum class Ramp { OpaqueLeft = 1, OpaqueRight = 2, OpaqueTop = 3, OpaqueBottom = 4 };

// The alpha of each column (left and right ramps) or row (top and bottom ramps) of a band
// `length` pixels long: a linear ramp from 255 on the opaque side to 0 on the other, rounded up.
// A band one pixel long is opaque.
std::vector<uint8_t> RampAlphas(Ramp ramp, int length);

// A strip that travels like a TFold and carries the new picture under it with an alpha ramp,
// to be blended over the old picture.
class TFoldFade {
public:
    TFoldFade(int x, int y, int width, int height, int steps, double stepX, double stepY, int pictureWidth,
              int pictureHeight, Ramp ramp);

    // As TFold::Step.
    bool Step() { return fold_.Step(); }

    // The strip clipped to the picture; (0, 0, 0, 0) when it does not touch it.
    const gfx::Rect& rect() const { return fold_.destRect(); }
    // The full size of the strip.
    int stripWidth() const { return stripWidth_; }
    int stripHeight() const { return stripHeight_; }
    // Pixels [i, i + n) of the strip's row k, counted from rect()'s top-left corner: the new
    // picture under them with the ramp's alphas. k must be below stripHeight() and i + n within
    // stripWidth() and rect().
    void StripRow(const gfx::Bitmap32& newPicture, int k, int i, size_t n, gfx::Pixel* out) const;
    // Whether the alpha changes along a row (the strip travels left or right); otherwise every
    // pixel of row k has RowAlpha(k).
    bool alongRows() const { return ramp_ == Ramp::OpaqueLeft || ramp_ == Ramp::OpaqueRight; }
    uint8_t RowAlpha(int k) const { return alphas_[size_t(k)]; }

private:
    TFold fold_;
    Ramp ramp_;
    std::vector<uint8_t> alphas_;
    int stripWidth_;
    int stripHeight_;
};

}  // namespace trans
