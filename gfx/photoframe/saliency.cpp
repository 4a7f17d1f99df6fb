#include "gfx/photoframe/saliency.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gfx/stretch.h"

namespace photoframe {
namespace {

constexpr int kSide = 256;         // the longer side of the copy the measure works on
constexpr int kCell = 8;           // detail is summed over squares of this many pixels of the copy
constexpr double kTopShare = 0.1;  // the share of the busiest squares whose centre counts

int Luma(gfx::Pixel p) { return (gfx::RedOf(p) * 77 + gfx::GreenOf(p) * 150 + gfx::BlueOf(p) * 29) >> 8; }

}  // namespace

PointF FindFocus(const gfx::Bitmap32& picture) {
    if (picture.width() < 3 || picture.height() < 3) return {};
    // Pictures smaller than the copy are measured at their own size.
    const double scale = std::min(1.0, double(kSide) / std::max(picture.width(), picture.height()));
    const int w = std::max(3, int(std::lround(picture.width() * scale)));
    const int h = std::max(3, int(std::lround(picture.height() * scale)));
    gfx::Bitmap32 small(w, h);
    gfx::Stretch(small, small.bounds(), picture, picture.bounds());

    struct Cell {
        int energy = 0;
        int x = 0;
        int y = 0;
    };
    const int cw = (w + kCell - 1) / kCell, ch = (h + kCell - 1) / kCell;
    std::vector<Cell> cells(size_t(cw * ch));
    for (int cy = 0; cy < ch; ++cy)
        for (int cx = 0; cx < cw; ++cx) cells[size_t(cy * cw + cx)] = {0, cx, cy};
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            const int e = std::abs(Luma(small.at(x + 1, y)) - Luma(small.at(x - 1, y))) +
                          std::abs(Luma(small.at(x, y + 1)) - Luma(small.at(x, y - 1)));
            cells[size_t((y / kCell) * cw + x / kCell)].energy += e;
        }
    }
    const size_t top = std::max<size_t>(1, size_t(double(cells.size()) * kTopShare));
    std::nth_element(cells.begin(), cells.begin() + std::ptrdiff_t(top - 1), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.energy > b.energy; });
    double sum = 0, sx = 0, sy = 0;
    for (size_t i = 0; i < top; ++i) {
        const double e = cells[i].energy;
        sum += e;
        sx += e * std::min((cells[i].x + 0.5) * kCell, double(w));
        sy += e * std::min((cells[i].y + 0.5) * kCell, double(h));
    }
    // Noise-level differences are no detail: a plain picture keeps the centre.
    if (sum < double(top) * kCell * kCell * 8) return {};
    return {sx / sum / w, sy / sum / h};
}

}  // namespace photoframe
