#include "gfx/stretch.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "gfx/draw.h"
#include "gfx/kernels.h"

namespace gfx {
namespace {

using detail::Kernels;

// One direction of a stretch: a source run of m pixels drawn onto n destination pixels, of which
// the visible ones are [j0, j1). 64-bit throughout: rectangles may be far larger than bitmaps.
struct Axis {
    int64_t m;
    int64_t n;
    int64_t j0;
    int64_t j1;

    int64_t visible() const { return j1 - j0; }
    bool boxed() const { return m > 2 * n; }

    // The sample position (j + 0.5) m / n - 0.5 in 16.16 fixed point, rounded down.
    int64_t Position(int64_t j) const {
        const unsigned __int128 scaled = (unsigned __int128)(2 * j + 1) * uint64_t(m) << 16;
        return int64_t(scaled / (unsigned __int128)(2 * n)) - 32768;
    }

    // The source pixel under the centre of destination pixel j.
    int64_t Nearest(int64_t j) const { return int64_t((unsigned __int128)(2 * j + 1) * uint64_t(m) / uint64_t(2 * n)); }

    // Bilinear tap of destination pixel j: the left source pixel and the 8-bit weight of the one
    // after it. The right pixel always exists (m >= 2): at the last source pixel the tap becomes
    // (m - 2, 255), which gives the same value.
    void Linear(int64_t j, int32_t& index, uint8_t& weight) const {
        const int64_t u = Position(j);
        int64_t i0 = 0;
        int64_t w = 0;
        if (u > 0) {
            i0 = u >> 16;
            w = ((u & 0xFFFF) * 255 + 32768) >> 16;
        }
        if (i0 >= m - 1) {
            i0 = m - 2;
            w = 255;
        }
        index = int32_t(i0);
        weight = uint8_t(w);
    }
};

// Box taps of one direction: for each visible destination pixel, the source pixels it covers
// and their covered fractions in 1/32768, summing to exactly 32768. The source is more than twice
// the destination here, so one weight stays at or below 16384.
struct BoxTaps {
    std::vector<int32_t> first;
    std::vector<int32_t> count;
    std::vector<uint32_t> offset;  // into weight
    std::vector<int16_t> weight;

    explicit BoxTaps(const Axis& a) {
        for (int64_t j = a.j0; j < a.j1; ++j) {
            // Destination pixel j covers [j m, (j + 1) m) in units of 1/n source pixel.
            const int64_t begin = j * a.m;
            const int64_t end = begin + a.m;
            const auto cumulative = [&](int64_t x) { return ((x - begin) * 32768 + a.m / 2) / a.m; };
            const int64_t k0 = begin / a.n;
            const int64_t k1 = (end - 1) / a.n;
            first.push_back(int32_t(k0));
            count.push_back(int32_t(k1 - k0 + 1));
            offset.push_back(uint32_t(weight.size()));
            for (int64_t k = k0; k <= k1; ++k) {
                const int64_t lo = std::max(k * a.n, begin);
                const int64_t hi = std::min((k + 1) * a.n, end);
                weight.push_back(int16_t(cumulative(hi) - cumulative(lo)));
            }
        }
    }
};

struct LinearTaps {
    std::vector<int32_t> index;
    std::vector<uint8_t> weight;
    std::vector<uint64_t> pattern;

    explicit LinearTaps(const Axis& a) : index(size_t(a.visible())), weight(index.size()), pattern(index.size()) {
        for (size_t i = 0; i < index.size(); ++i) {
            a.Linear(a.j0 + int64_t(i), index[i], weight[i]);
            pattern[i] = detail::TapPattern(weight[i]);
        }
    }
};

// Writes each finished destination row: straight into the bitmap, or through a row buffer and
// the blend loop.
class RowSink {
public:
    RowSink(Bitmap32& dst, int left, size_t width, const StretchStyle& style, const Kernels& k)
        : dst_(dst), left_(left), width_(width), blend_(style.mode == DrawMode::Blend), master_(style.masterAlpha), k_(k) {
        if (blend_) buffer_.resize(width);
    }
    Pixel* Target(int y) { return blend_ ? buffer_.data() : dst_.row(y) + left_; }
    void Commit(int y) {
        if (blend_) k_.blend(dst_.row(y) + left_, buffer_.data(), width_, master_);
    }

private:
    Bitmap32& dst_;
    int left_;
    size_t width_;
    bool blend_;
    unsigned master_;
    const Kernels& k_;
    std::vector<Pixel> buffer_;
};

void StretchNearest(const Bitmap32& src, const Rect& s, const Axis& ax, const Axis& ay, RowSink& sink, const Rect& vis) {
    std::vector<int32_t> column(size_t(ax.visible()));
    for (size_t i = 0; i < column.size(); ++i) column[i] = int32_t(s.left + ax.Nearest(ax.j0 + int64_t(i)));
    for (int y = vis.top; y < vis.bottom; ++y) {
        const Pixel* line = src.row(int(s.top + ay.Nearest(ay.j0 + (y - vis.top))));
        Pixel* out = sink.Target(y);
        for (size_t i = 0; i < column.size(); ++i) out[i] = line[column[i]];
        sink.Commit(y);
    }
}

void StretchSmooth(const Bitmap32& src, const Rect& s, const Axis& ax, const Axis& ay, RowSink& sink, const Rect& vis,
                   const Kernels& k) {
    const size_t outWidth = size_t(ax.visible());

    // Horizontal plan and the source columns [c0, c1) it reads; taps are made relative to c0.
    std::vector<int32_t>* tapFirst = nullptr;
    std::optional<LinearTaps> linear;
    std::optional<BoxTaps> box;
    int32_t c0 = 0, c1 = 1;
    const bool sameWidth = ax.m == ax.n;  // every tap hits one source pixel exactly
    if (sameWidth) {
        c0 = int32_t(ax.j0);
        c1 = int32_t(ax.j1);
    } else if (ax.m == 1) {
        // One source column: every destination pixel repeats it, c0 and c1 stay 0 and 1.
    } else if (ax.boxed()) {
        box.emplace(ax);
        c0 = box->first.front();
        c1 = box->first.back() + box->count.back();
        tapFirst = &box->first;
    } else {
        linear.emplace(ax);
        c0 = *std::min_element(linear->index.begin(), linear->index.end());
        c1 = *std::max_element(linear->index.begin(), linear->index.end()) + 2;
        tapFirst = &linear->index;
    }
    if (tapFirst) {
        for (int32_t& f : *tapFirst) f -= c0;
    }
    const size_t lineWidth = size_t(c1 - c0);
    const int columnOffset = s.left + c0;

    std::optional<BoxTaps> rowBox;
    if (ay.boxed()) rowBox.emplace(ay);
    std::vector<Pixel> line(lineWidth);
    std::vector<const Pixel*> rows;

    for (int y = vis.top; y < vis.bottom; ++y) {
        const int64_t j = ay.j0 + (y - vis.top);
        // Vertical pass: one source line, [c0, c1) of the needed columns.
        const Pixel* in = nullptr;
        if (rowBox) {
            const size_t i = size_t(y - vis.top);
            rows.resize(size_t(rowBox->count[i]));
            for (size_t r = 0; r < rows.size(); ++r) rows[r] = src.row(s.top + rowBox->first[i] + int(r)) + columnOffset;
            k.boxColumns(line.data(), rows.data(), rowBox->weight.data() + rowBox->offset[i], int(rows.size()), lineWidth);
            in = line.data();
        } else if (ay.m == 1) {
            in = src.row(s.top) + columnOffset;
        } else {
            int32_t r0;
            uint8_t w;
            ay.Linear(j, r0, w);
            const Pixel* a = src.row(s.top + r0) + columnOffset;
            const Pixel* b = src.row(s.top + r0 + 1) + columnOffset;
            if (w == 0) {
                in = a;
            } else if (w == 255) {
                in = b;
            } else {
                k.lerp(line.data(), a, b, lineWidth, w);
                in = line.data();
            }
        }

        // Horizontal pass into the destination row.
        Pixel* out = sink.Target(y);
        if (sameWidth) {
            CopyPixels(out, in, outWidth);
        } else if (linear) {
            k.scaleRow(out, in, lineWidth, linear->index.data(), linear->weight.data(), linear->pattern.data(), outWidth);
        } else if (box) {
            k.boxRow(out, in, box->first.data(), box->count.data(), box->offset.data(), box->weight.data(), outWidth);
        } else {
            std::fill(out, out + outWidth, in[0]);
        }
        sink.Commit(y);
    }
}

}  // namespace

void Stretch(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect, StretchStyle style) {
    if (style.mode == DrawMode::Blend && style.masterAlpha == 0) return;
    const Rect s = Intersect(srcRect, src.bounds());
    const Rect vis = Intersect(dstRect, dst.bounds());
    if (s.empty() || vis.empty() || dstRect.empty()) return;

    const int64_t n_x = int64_t(dstRect.right) - dstRect.left;
    const int64_t n_y = int64_t(dstRect.bottom) - dstRect.top;
    const Axis ax{s.width(), n_x, int64_t(vis.left) - dstRect.left, int64_t(vis.right) - dstRect.left};
    const Axis ay{s.height(), n_y, int64_t(vis.top) - dstRect.top, int64_t(vis.bottom) - dstRect.top};

    // Reading and writing one bitmap would see half-written rows: read from a copy instead.
    Bitmap32 copy;
    const Bitmap32* from = &src;
    Rect fromRect = s;
    if (&dst == &src) {
        copy.SetSize(s.width(), s.height());
        for (int y = 0; y < s.height(); ++y) std::memcpy(copy.row(y), src.row(s.top + y) + s.left, size_t(s.width()) * sizeof(Pixel));
        from = &copy;
        fromRect = copy.bounds();
    }

    const Kernels& k = detail::ActiveKernels();
    RowSink sink(dst, vis.left, size_t(vis.width()), style, k);
    if (style.filter == Filter::Nearest) {
        StretchNearest(*from, fromRect, ax, ay, sink, vis);
    } else {
        StretchSmooth(*from, fromRect, ax, ay, sink, vis, k);
    }
}

}  // namespace gfx
