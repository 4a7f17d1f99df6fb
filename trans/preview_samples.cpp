/*
 * Paints each preview sample pixel by pixel from colour functions: linear gradients, a soft-edged
 * disc for the sun, sine-shaped hill lines and a striped reflection. Colours stay doubles through
 * every mix and are clamped and rounded to opaque pixels only at the end.
 */
#include "trans/preview_samples.h"

#include <algorithm>
#include <cmath>

#include "trans/effect_preview.h"

namespace trans {
namespace {

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
    // Clamping lets callers pass raw ratios such as (y - farHill) / 20 that pass 1 lower down;
    // past that point the colour stays at b.
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

gfx::Pixel ToPixel(Colour c) {
    auto channel = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); };
    return gfx::MakePixel(255, channel(c.r), channel(c.g), channel(c.b));
}

// How much of a disc of `radius` around (cx, cy) covers the pixel (x, y), with a one-pixel soft edge.
double DiscCover(int x, int y, double cx, double cy, double radius) {
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    // With radius 11, a pixel centre 11 away gets 0.5, one 10.5 or nearer gets 1, and one 11.5 or
    // farther gets 0.
    return std::clamp(radius + 0.5 - d, 0.0, 1.0);
}

Colour Meadow(int x, int y) {
    constexpr double kHorizon = 62;
    Colour c = Mix({88, 146, 228}, {196, 228, 250}, y / kHorizon);
    c = Mix(c, {255, 226, 92}, DiscCover(x, y, 88, 22, 11));
    const double farHill = 58 + 6 * std::sin(x * 0.06);
    const double nearHill = 73 + 5 * std::sin(x * 0.09 + 1.5);
    if (y >= farHill) c = Mix({120, 186, 84}, {84, 150, 62}, (y - farHill) / 20);
    // The near hill is tested after the far one, so it overwrites the far hill where both apply.
    if (y >= nearHill) c = Mix({70, 150, 58}, {34, 104, 40}, (y - nearHill) / 22);
    // A few flowers in the near meadow.
    if (y >= nearHill + 4 && (x * 7 + y * 13) % 41 == 0) c = {246, 232, 96};
    return c;
}

Colour Sunset(int x, int y) {
    constexpr double kHorizon = 56;
    constexpr double kSunX = 40;
    if (y < kHorizon) {
        Colour c = Mix({58, 38, 112}, {250, 142, 62}, y / kHorizon);
        return Mix(c, {255, 206, 96}, DiscCover(x, y, kSunX, kHorizon, 15));
    }
    const double depth = (y - kHorizon) / (kPreviewHeight - kHorizon);
    Colour sea = Mix({36, 64, 120}, {12, 30, 70}, depth);
    // The sun's path on the water: broken stripes that widen towards the viewer.
    const double halfWidth = 4 + 14 * depth;
    // Every third row is skipped, and the sine scales the half width between 0.2 and 1.0 times its
    // value, which breaks the path into stripes.
    const bool stripe = (y % 3) != 0 && std::abs(x + 0.5 - kSunX) < halfWidth * (0.6 + 0.4 * std::sin(y * 1.7));
    if (stripe) sea = Mix(sea, {250, 170, 80}, 0.75 - 0.4 * depth);
    return sea;
}

}  // namespace

gfx::Bitmap32 PreviewSample(int which) {
    gfx::Bitmap32 picture(kPreviewWidth, kPreviewHeight);
    for (int y = 0; y < kPreviewHeight; ++y)
        for (int x = 0; x < kPreviewWidth; ++x) picture.at(x, y) = ToPixel(which == 0 ? Meadow(x, y) : Sunset(x, y));
    return picture;
}

}  // namespace trans
