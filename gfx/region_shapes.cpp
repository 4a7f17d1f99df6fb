// Rasterising shapes into regions: rectangles, rounded rectangles and ellipses, and polygons by the
// non-zero winding rule, with the pixel-centre conventions described in region.h.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gfx/region.h"
#include "gfx/region_builder.h"

namespace gfx {
namespace {

constexpr int64_t kBoxClamp = int64_t(1) << 30;
constexpr int64_t kVertexClamp = int64_t(1) << 28;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }  // b > 0

int ToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Columns of a cw x ch ellipse (inscribed in its box) missing at the start of its row e: the row
// holds the pixels whose centres satisfy (2x + 1 - cw)^2 ch^2 + (2e + 1 - ch)^2 cw^2 <= cw^2 ch^2,
// i.e. |2x + 1 - cw| <= d for the largest admissible d of the parity of cw - 1. A row that no
// centre reaches (flat ellipses) gets cw / 2: inside a rounded rectangle its straight middle part
// remains.
int64_t EllipseInset(int64_t cw, int64_t ch, int64_t e) {
    using Wide = __int128;
    const int64_t ey = 2 * e + 1 - ch;
    const Wide rhs = Wide(cw) * cw * (Wide(ch) * ch - Wide(ey) * ey);
    const Wide h2 = Wide(ch) * ch;
    const double ratio = double(ey) / double(ch);
    int64_t d = std::min<int64_t>(cw - 1, int64_t(double(cw) * std::sqrt(std::max(0.0, 1.0 - ratio * ratio))));
    while (d + 1 <= cw - 1 && Wide(d + 1) * (d + 1) * h2 <= rhs) ++d;
    while (d >= 0 && Wide(d) * d * h2 > rhs) --d;
    if ((cw - 1 - d) % 2 != 0) --d;
    return d < 0 ? cw / 2 : (cw - 1 - d) / 2;
}

}  // namespace

Region Region::FromRect(const Rect& r) {
    RegionBuilder out;
    const int spans[2] = {std::min(r.left, r.right), std::max(r.left, r.right)};
    out.AddRows(std::min(r.top, r.bottom), std::max(r.top, r.bottom), spans);
    return out.Finish();
}

Region Region::RoundRect(const Rect& box, int cornerWidth, int cornerHeight) {
    const int64_t l = std::clamp<int64_t>(std::min(box.left, box.right), -kBoxClamp, kBoxClamp);
    const int64_t r = std::clamp<int64_t>(std::max(box.left, box.right), -kBoxClamp, kBoxClamp);
    const int64_t t = std::clamp<int64_t>(std::min(box.top, box.bottom), -kBoxClamp, kBoxClamp);
    const int64_t b = std::clamp<int64_t>(std::max(box.top, box.bottom), -kBoxClamp, kBoxClamp);
    const int64_t cw = std::min<int64_t>(std::llabs(cornerWidth), r - l);
    const int64_t ch = std::min<int64_t>(std::llabs(cornerHeight), b - t);
    if (r <= l || b <= t) return {};
    if (cw == 0 || ch == 0) return FromRect({int(l), int(t), int(r), int(b)});

    RegionBuilder out;
    const auto addRow = [&](int64_t y0, int64_t y1, int64_t inset) {
        const int spans[2] = {ToInt(l + inset), ToInt(r - inset)};
        out.AddRows(ToInt(y0), ToInt(y1), spans);
    };
    // Top corner rows use the upper half of the corner ellipse, bottom rows the lower half, and
    // the rows between are whole. Only rows inside the region window are computed.
    const int64_t zone = ch / 2;
    const int64_t first = std::max<int64_t>(t, -kRegionLimit);
    const int64_t last = std::min<int64_t>(b, kRegionLimit);
    for (int64_t y = first; y < std::min(last, t + zone); ++y) addRow(y, y + 1, EllipseInset(cw, ch, y - t));
    if (std::max(first, t + zone) < std::min(last, b - zone)) addRow(std::max(first, t + zone), std::min(last, b - zone), 0);
    for (int64_t y = std::max(first, b - zone); y < last; ++y) addRow(y, y + 1, EllipseInset(cw, ch, ch - (b - y)));
    return out.Finish();
}

Region Region::Ellipse(const Rect& box) {
    // A rounded rectangle whose corners are as large as the box is the inscribed ellipse.
    return RoundRect(box, INT32_MAX, INT32_MAX);
}

Region Region::Polygon(std::span<const Point> points) {
    struct Edge {
        int64_t x0, y0, x1, y1;  // y0 < y1
        int dir;
    };
    std::vector<Edge> edges;
    const auto clampPoint = [](Point p) {
        return std::pair<int64_t, int64_t>{std::clamp<int64_t>(p.x, -kVertexClamp, kVertexClamp),
                                           std::clamp<int64_t>(p.y, -kVertexClamp, kVertexClamp)};
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [ax, ay] = clampPoint(points[i]);
        const auto [bx, by] = clampPoint(points[(i + 1) % points.size()]);
        if (ay == by) continue;  // horizontal edges never cross a row's centre line
        if (ay < by) {
            edges.push_back({ax, ay, bx, by, 1});
        } else {
            edges.push_back({bx, by, ax, ay, -1});
        }
    }
    if (edges.empty()) return {};
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    int64_t top = edges.front().y0, bottom = edges.front().y1;
    for (const Edge& e : edges) bottom = std::max(bottom, e.y1);
    top = std::max<int64_t>(top, -kRegionLimit);
    bottom = std::min<int64_t>(bottom, kRegionLimit);

    RegionBuilder out;
    std::vector<const Edge*> active;
    std::vector<std::pair<int64_t, int>> crossings;
    std::vector<int> spans;
    size_t nextEdge = 0;
    for (int64_t y = top; y < bottom; ++y) {
        while (nextEdge < edges.size() && edges[nextEdge].y0 <= y) active.push_back(&edges[nextEdge++]);
        std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
        crossings.clear();
        for (const Edge* e : active) {
            // The edge meets the row's centre line y + 0.5 at cx; the first pixel whose centre is
            // at or right of it is ceil(cx - 0.5), computed exactly.
            const int64_t dy = e->y1 - e->y0;
            const int64_t num = (2 * e->x0 - 1) * dy + (2 * (y - e->y0) + 1) * (e->x1 - e->x0);
            crossings.push_back({CeilDiv(num, 2 * dy), e->dir});
        }
        std::sort(crossings.begin(), crossings.end());
        spans.clear();
        int winding = 0;
        for (size_t i = 0; i < crossings.size(); ++i) {
            winding += crossings[i].second;
            if (winding != 0 && i + 1 < crossings.size()) {
                spans.push_back(ToInt(crossings[i].first));
                spans.push_back(ToInt(crossings[i + 1].first));
            }
        }
        out.AddRows(int(y), int(y + 1), spans);
    }
    return out.Finish();
}

Region Region::Triangle(Point a, Point b, Point c) {
    const Point points[3] = {a, b, c};
    return Polygon(points);
}

}  // namespace gfx
