#include "gfx/compose/gradient.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/draw.h"
#include "gfx/muldiv.h"
#include "gfx/region.h"

namespace compose {
namespace {

using gfx::MulDiv;

// Bands that cover each other: every band is rasterised once, but only the part that no later
// band covers is written, so each pixel is set once even when 256 shapes span the whole screen.
// The result equals painting every band in full, in order.
class LayeredBands {
public:
    explicit LayeredBands(gfx::Bitmap32& canvas) : canvas_(canvas) {}
    // Bands must come in painting order.
    void Add(gfx::Region shape, gfx::Pixel colour) {
        gfx::FillRegion(canvas_, gfx::Subtract(pendingShape_, shape), pendingColour_);
        pendingShape_ = std::move(shape);
        pendingColour_ = colour;
    }
    // Paints the last band, which nothing covers.
    void Finish() {
        gfx::FillRegion(canvas_, pendingShape_, pendingColour_);
        pendingShape_ = {};
    }

private:
    gfx::Bitmap32& canvas_;
    gfx::Region pendingShape_;  // empty before the first band
    gfx::Pixel pendingColour_ = 0;
};

// Kinds whose bands are whole columns paint the first row and repeat it: the same pixels as
// filling every column from top to bottom, without walking the bitmap column by column.
void RepeatFirstRow(gfx::Bitmap32& bmp) {
    for (int y = 1; y < bmp.height(); ++y) std::copy_n(bmp.row(0), bmp.width(), bmp.row(y));
}

void Horizontal(gfx::Bitmap32& bmp, gfx::Pixel c1, gfx::Pixel c2) {
    const int W = bmp.width();
    for (int n = 0; n <= 255; ++n)
        gfx::FillRect(bmp, {MulDiv(n, W, 256), 0, MulDiv(n + 1, W, 256), 1}, BandColour(c1, c2, n, 255));
    RepeatFirstRow(bmp);
}

void Vertical(gfx::Bitmap32& bmp, gfx::Pixel c1, gfx::Pixel c2) {
    const int W = bmp.width(), H = bmp.height();
    for (int n = 0; n <= 255; ++n)
        gfx::FillRect(bmp, {0, MulDiv(n, H, 256), W, MulDiv(n + 1, H, 256)}, BandColour(c1, c2, n, 255));
}

// Coordinates are real values truncated toward zero where a pixel position is needed.
int Trunc(double v) { return int(std::trunc(v)); }

void Ellipses(gfx::Bitmap32& bmp, gfx::Pixel c1, gfx::Pixel c2) {
    const double W = bmp.width(), H = bmp.height();
    double x0 = -W / 4, x1 = W + W / 4 + 4, y0 = -H / 4, y1 = H + H / 4 + 4;
    const double dx = (W / 4 + W / 2) / 155, dy = (H / 4 + H / 2) / 155;
    LayeredBands bands(bmp);
    for (int n = 0; n <= 155; ++n) {
        x0 += dx, x1 -= dx, y0 += dy, y1 -= dy;
        bands.Add(gfx::Region::Ellipse({Trunc(x0), Trunc(y0), Trunc(x1), Trunc(y1)}), BandColour(c1, c2, n, 155));
    }
    bands.Finish();
}

void Rectangles(gfx::Bitmap32& bmp, gfx::Pixel c1, gfx::Pixel c2) {
    const double W = bmp.width(), H = bmp.height();
    double x0 = 0, x1 = W, y0 = 0, y1 = H;
    const double dx = W / 2 / 255, dy = H / 2 / 255;
    LayeredBands bands(bmp);
    for (int n = 0; n <= 255; ++n) {
        bands.Add(gfx::Region::FromRect({Trunc(x0), Trunc(y0), Trunc(x1), Trunc(y1)}), BandColour(c1, c2, n, 255));
        x0 += dx, x1 -= dx, y0 += dy, y1 -= dy;
    }
    bands.Finish();
}

void MirroredVertical(gfx::Bitmap32& bmp, gfx::Pixel c1, gfx::Pixel c2) {
    const int W = bmp.width(), H = bmp.height();
    const int r = H / 2;
    for (int n = 0; n <= r; ++n) {
        const gfx::Pixel c = BandColour(c1, c2, n, r);
        gfx::FillRect(bmp, {0, n, W, n + 1}, c);
        gfx::FillRect(bmp, {0, H - 1 - n, W, H - n}, c);
    }
}

void MirroredHorizontal(gfx::Bitmap32& bmp, gfx::Pixel c1, gfx::Pixel c2) {
    const int W = bmp.width();
    const int r = W / 2;
    for (int n = 0; n <= r; ++n) {
        const gfx::Pixel c = BandColour(c1, c2, n, r);
        gfx::FillRect(bmp, {n, 0, n + 1, 1}, c);
        gfx::FillRect(bmp, {W - 1 - n, 0, W - n, 1}, c);
    }
    RepeatFirstRow(bmp);
}

void Sweep(gfx::Bitmap32& bmp, gfx::Pixel c1, gfx::Pixel c2) {
    const int W = bmp.width(), H = bmp.height();
    const gfx::Point c{W / 2, H / 2};
    for (int n = 0; n <= 255; ++n) {
        const int xa = MulDiv(n, W, 255), xb = MulDiv(n + 1, W, 255);
        const int ya = MulDiv(n, H, 255), yb = MulDiv(n + 1, H, 255);
        const gfx::Pixel colour = BandColour(c1, c2, n, 255);
        gfx::FillRegion(bmp, gfx::Region::Triangle(c, {0, ya}, {0, yb}), colour);
        gfx::FillRegion(bmp, gfx::Region::Triangle(c, {W, H - ya}, {W, H - yb}), colour);
        gfx::FillRegion(bmp, gfx::Region::Triangle(c, {xa, 0}, {xb, 0}), colour);
        gfx::FillRegion(bmp, gfx::Region::Triangle(c, {W - xa, H}, {W - xb, H}), colour);
    }
}

void Diagonal(gfx::Bitmap32& bmp, gfx::Pixel c1, gfx::Pixel c2) {
    const int W = bmp.width(), H = bmp.height();
    LayeredBands bands(bmp);
    for (int n = 0; n <= 255; ++n) {
        const int px = MulDiv(n, W / 2, 255), py = MulDiv(n, H / 2, 255);
        const std::array<gfx::Point, 4> quad = {{{px, py}, {0, H}, {W - px, H - py}, {W, 0}}};
        bands.Add(gfx::Region::Polygon(quad), BandColour(c1, c2, n, 255));
    }
    bands.Finish();
}

}  // namespace

int GradientKindForStyle(int style) {
    static constexpr std::array<int, 8> kKinds = {
        kGradientVertical,         kGradientHorizontal,         kGradientEllipses, kGradientRectangles,
        kGradientMirroredVertical, kGradientMirroredHorizontal, kGradientSweep,    kGradientDiagonal,
    };
    return style >= 1 && style <= 8 ? kKinds[size_t(style - 1)] : -1;
}

gfx::Pixel BandColour(gfx::Pixel c1, gfx::Pixel c2, int n, int N) {
    // A one-pixel-high (or -wide) mirrored gradient has N = 0; the system's MulDiv would answer -1
    // and shift every channel by one, so take colour 1 instead.
    if (N == 0) n = 0, N = 1;
    const auto channel = [n, N](int a, int b) { return uint8_t(a + MulDiv(n, b - a, N)); };
    return gfx::MakePixel(255, channel(gfx::RedOf(c1), gfx::RedOf(c2)), channel(gfx::GreenOf(c1), gfx::GreenOf(c2)),
                          channel(gfx::BlueOf(c1), gfx::BlueOf(c2)));
}

void PaintGradient(gfx::Bitmap32& canvas, int kind, gfx::Pixel colour1, const gfx::Rect& area, gfx::Pixel colour2) {
    using Painter = void (*)(gfx::Bitmap32&, gfx::Pixel, gfx::Pixel);
    struct Entry {
        int kind;
        Painter paint;
    };
    static constexpr std::array<Entry, 8> kPainters = {{
        {kGradientHorizontal, Horizontal},
        {kGradientVertical, Vertical},
        {kGradientEllipses, Ellipses},
        {kGradientRectangles, Rectangles},
        {kGradientMirroredVertical, MirroredVertical},
        {kGradientMirroredHorizontal, MirroredHorizontal},
        {kGradientSweep, Sweep},
        {kGradientDiagonal, Diagonal},
    }};
    // The bands are laid out on a scratch bitmap of the area's far corner and shown in one copy, so
    // the canvas never holds a half-painted gradient.
    gfx::Bitmap32 scratch(area.right, area.bottom, gfx::MakePixel(255, gfx::RedOf(colour1), gfx::GreenOf(colour1),
                                                                  gfx::BlueOf(colour1)));
    for (const auto& entry : kPainters) {
        if (entry.kind == kind) entry.paint(scratch, colour1, colour2);
    }
    gfx::Copy(canvas, 0, 0, scratch);
}

}  // namespace compose
