#pragma once
// Pixel regions: sets of pixels kept as horizontal bands of sorted spans, built from rectangles,
// rounded rectangles, ellipses and polygons and combined by union, intersection, difference and
// exclusive-or. They serve as clip shapes (shape-mask transitions) and as filled shapes
// (gradient bands).
//
// Conventions, the same as GDI regions:
// - Every shape lies inside its bounding box with right and bottom excluded: the rectangle
//   (0, 0, 4, 4) and the ellipse in it cover columns and rows 0..3 only.
// - A pixel (x, y) belongs to a polygon when its centre (x + 0.5, y + 0.5) lies inside the polygon
//   by the non-zero winding rule. A centre exactly on an edge belongs to the shape when the edge
//   is a left edge of it and not when it is a right edge; centres never fall on a horizontal edge
//   (vertices are integers). So the polygon (0,0) (4,0) (4,4) (0,4) is the rectangle (0,0,4,4), and
//   the triangle (0,0) (0,4) (4,0) is the 3 + 2 + 1 pixels whose centres lie below its diagonal.
// - An ellipse (or a rounded corner) holds the pixels whose centres lie inside or on the ellipse
//   inscribed in its box.
//
// Limits: shapes are rasterised only inside the square of +-kRegionLimit around the origin; the
// parts beyond are cut off, so absurd coordinates cost bounded time and memory. Polygon vertices
// are clamped to +-2^28 before rasterising. Zero-area and inverted inputs give empty regions
// (rectangles are normalised first, as GDI does).

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/bitmap32.h"
#include "gfx/rect.h"

namespace gfx {

class RegionBuilder;

inline constexpr int kRegionLimit = 1 << 16;

class Region {
public:
    struct Band {
        int top;
        int bottom;          // excluded
        uint32_t firstSpan;  // index into spans(): pairs of (left, right), right excluded
        uint32_t spanCount;
        bool operator==(const Band&) const = default;
    };

    Region() = default;  // empty

    // Shapes. Rectangles are normalised (left/right and top/bottom swapped when inverted).
    static Region FromRect(const Rect& r);
    // Rectangle with corners rounded by quarter ellipses of cornerWidth x cornerHeight (clamped to
    // the rectangle's size; 0 or 1 in either gives the plain rectangle).
    static Region RoundRect(const Rect& box, int cornerWidth, int cornerHeight);
    static Region Ellipse(const Rect& box);
    // Filled by the non-zero winding rule; the outline closes from the last point back to the first.
    static Region Polygon(std::span<const Point> points);
    static Region Triangle(Point a, Point b, Point c);

    bool empty() const { return bands_.empty(); }
    Rect bounds() const;  // smallest rectangle holding the region; empty Rect when empty
    bool contains(int x, int y) const;
    int64_t area() const;  // number of pixels

    // Bands from top to bottom; neighbouring bands never have the same spans when they touch.
    std::span<const Band> bands() const { return bands_; }
    std::span<const int> spans(const Band& b) const { return {spans_.data() + 2 * b.firstSpan, 2 * size_t(b.spanCount)}; }

    Region offset(int dx, int dy) const;

    // Two regions are equal when they hold the same pixels (the representation is canonical).
    bool operator==(const Region&) const = default;

private:
    friend class RegionBuilder;
    std::vector<Band> bands_;
    std::vector<int> spans_;
};

Region Unite(const Region& a, const Region& b);
Region Intersect(const Region& a, const Region& b);
Region Subtract(const Region& a, const Region& b);  // pixels of a not in b
Region Xor(const Region& a, const Region& b);
Region Intersect(const Region& a, const Rect& clip);

// Pixels of the region inside the bitmap := colour.
void FillRegion(Bitmap32& dst, const Region& region, Pixel colour);

// Pixels of the region := the source pixels at the same coordinates (clip copy), limited to both
// bitmaps.
void CopyRegion(Bitmap32& dst, const Bitmap32& src, const Region& region);
// The same onto rows of width x height pixels without padding that live elsewhere (a display's
// memory), limited further to `clip`: a frame drawn straight into the display, or one band of it.
void CopyRegion(Pixel* dst, int width, int height, const Bitmap32& src, const Region& region, const Rect& clip);

}  // namespace gfx
