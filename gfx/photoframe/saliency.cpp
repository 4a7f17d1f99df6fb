#include "gfx/photoframe/saliency.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gfx/stretch.h"

namespace photoframe {
namespace {

constexpr int kSide = 64;        // the longer side of the copy the measure works on
constexpr double kTopShare = 0.1;  // the share of the busiest cells whose centre counts

int Luma(gfx::Pixel p) { return (gfx::RedOf(p) * 77 + gfx::GreenOf(p) * 150 + gfx::BlueOf(p) * 29) >> 8; }

}  // namespace

PointF FindFocus(const gfx::Bitmap32& picture) {
    if (picture.width() < 3 || picture.height() < 3) return {};
    const double scale = double(kSide) / std::max(picture.width(), picture.height());
    const int w = std::clamp(int(std::lround(picture.width() * scale)), 3, kSide);
    const int h = std::clamp(int(std::lround(picture.height() * scale)), 3, kSide);
    gfx::Bitmap32 small(w, h);
    gfx::Stretch(small, small.bounds(), picture, picture.bounds());

    struct Cell {
        int energy;
        int x;
        int y;
    };
    std::vector<Cell> cells;
    cells.reserve(size_t(w * h));
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            const int e = std::abs(Luma(small.at(x + 1, y)) - Luma(small.at(x - 1, y))) +
                          std::abs(Luma(small.at(x, y + 1)) - Luma(small.at(x, y - 1)));
            cells.push_back({e, x, y});
        }
    }
    const size_t top = std::max<size_t>(1, size_t(double(cells.size()) * kTopShare));
    std::nth_element(cells.begin(), cells.begin() + std::ptrdiff_t(top - 1), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.energy > b.energy; });
    double sum = 0, sx = 0, sy = 0;
    for (size_t i = 0; i < top; ++i) {
        const double e = cells[i].energy;
        sum += e;
        sx += e * (cells[i].x + 0.5);
        sy += e * (cells[i].y + 0.5);
    }
    // Noise-level differences are no detail: a plain picture keeps the centre.
    if (sum < double(top) * 8) return {};
    return {sx / sum / w, sy / sum / h};
}

}  // namespace photoframe
