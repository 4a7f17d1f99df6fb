/*
 * Stores regions as bands of sorted spans and combines them. RegionBuilder appends row ranges from
 * top to bottom and folds a range into the previous band when the spans match, which keeps the
 * form canonical so that equality compares pixels. offset rebuilds a moved copy through a builder.
 * The set operations share Combine, which cuts both regions into row stretches and lets MergeSpans
 * sweep the boundaries of each stretch.
 */
#include "gfx/region.h"

#include <algorithm>
#include <climits>

#include "gfx/region_builder.h"

namespace gfx {

// Spans must arrive sorted by left; one starting at or before the previous right edge extends that
// span, so {0,4, 3,6, 6,8} becomes {0,8}. merged_ is scratch space reused from call to call.
void RegionBuilder::AddRows(int top, int bottom, std::span<const int> spans) {
    top = std::max(top, -kRegionLimit);
    bottom = std::min(bottom, kRegionLimit);
    if (bottom <= top) return;
    merged_.clear();
    for (size_t i = 0; i + 1 < spans.size(); i += 2) {
        const int left = std::max(spans[i], -kRegionLimit);
        const int right = std::min(spans[i + 1], kRegionLimit);
        if (right <= left) continue;
        if (!merged_.empty() && left <= merged_.back()) {
            merged_.back() = std::max(merged_.back(), right);
        } else {
            merged_.push_back(left);
            merged_.push_back(right);
        }
    }
    if (merged_.empty()) return;

    auto& bands = region_.bands_;
    auto& all = region_.spans_;
    // A range that starts where the last band ends and has identical spans only lengthens that
    // band, so touching bands never repeat their spans.
    if (!bands.empty()) {
        Region::Band& last = bands.back();
        if (last.bottom == top && last.spanCount * 2 == merged_.size() &&
            std::equal(merged_.begin(), merged_.end(), all.begin() + 2 * last.firstSpan)) {
            last.bottom = bottom;
            return;
        }
    }
    bands.push_back({top, bottom, uint32_t(all.size() / 2), uint32_t(merged_.size() / 2)});
    all.insert(all.end(), merged_.begin(), merged_.end());
}

Rect Region::bounds() const {
    if (bands_.empty()) return {};
    Rect r{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
    for (const Band& b : bands_) {
        const auto s = spans(b);
        // Each band holds at least one span, since AddRows adds no band when merged_ is empty, and
        // sorting puts the band's extremes at front and back.
        r.left = std::min(r.left, s.front());
        r.right = std::max(r.right, s.back());
    }
    return r;
}

bool Region::contains(int x, int y) const {
    // Finds the first band whose bottom lies below y; with bands [0,2) and [5,7), y = 3 lands on
    // [5,7) and then fails the top test.
    const auto band = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (band == bands_.end() || y < band->top) return false;
    const auto s = spans(*band);
    // The first span boundary beyond x: inside when it is a right edge (odd position).
    const auto edge = std::upper_bound(s.begin(), s.end(), x);
    // For spans {0,4, 6,8}, x = 3 gives position 1, which is inside, and x = 4 gives position 2,
    // which is outside.
    return (edge - s.begin()) % 2 == 1;
}

int64_t Region::area() const {
    int64_t total = 0;
    for (const Band& b : bands_) {
        const auto s = spans(b);
        int64_t width = 0;
        for (size_t i = 0; i < s.size(); i += 2) width += s[i + 1] - s[i];
        // The product can pass int range, hence int64_t.
        total += width * (b.bottom - b.top);
    }
    return total;
}

Region Region::offset(int dx, int dy) const {
    // Beyond twice the window everything leaves it anyway; the clamp keeps the sums in range.
    dx = std::clamp(dx, -4 * kRegionLimit, 4 * kRegionLimit);
    dy = std::clamp(dy, -4 * kRegionLimit, 4 * kRegionLimit);
    RegionBuilder out;
    std::vector<int> moved;
    for (const Band& b : bands_) {
        moved.assign(spans(b).begin(), spans(b).end());
        for (int& x : moved) x += dx;
        out.AddRows(b.top + dy, b.bottom + dy, moved);
    }
    return out.Finish();
}

namespace {

// Spans where op(in a, in b) holds, from two sorted span lists.
template <class Op>
void MergeSpans(std::span<const int> a, std::span<const int> b, Op op, std::vector<int>& out) {
    // Each boundary toggles membership in its own list, and in both lists at once on a shared
    // coordinate; a span closes when op turns false. For a = {0,4} and b = {2,6} under and, op
    // turns true at 2 and false at 4, giving {2,4}. INT_MAX marks an exhausted list.
    out.clear();
    size_t i = 0, j = 0;
    bool inA = false, inB = false, in = false;
    int start = 0;
    while (i < a.size() || j < b.size()) {
        const int xa = i < a.size() ? a[i] : INT_MAX;
        const int xb = j < b.size() ? b[j] : INT_MAX;
        const int x = std::min(xa, xb);
        if (xa == x) inA = !inA, ++i;
        if (xb == x) inB = !inB, ++j;
        const bool now = op(inA, inB);
        if (now == in) continue;
        if (now) {
            start = x;
        } else {
            out.push_back(start);
            out.push_back(x);
        }
        in = now;
    }
}

// Walks both band lists together; each stretch of rows where neither changes gets op's spans.
template <class Op>
Region Combine(const Region& a, const Region& b, Op op) {
    const auto ba = a.bands();
    const auto bb = b.bands();
    RegionBuilder out;
    std::vector<int> spans;
    size_t i = 0, j = 0;
    // With a = [0,4) and b = [2,6), the stretches are [0,2) with a alone, then [2,4) with both,
    // then [4,6) with b alone.
    int y = INT_MIN;
    while (true) {
        while (i < ba.size() && ba[i].bottom <= y) ++i;
        while (j < bb.size() && bb[j].bottom <= y) ++j;
        if (i == ba.size() && j == bb.size()) break;
        const int nextTop = std::min(i < ba.size() ? ba[i].top : INT_MAX, j < bb.size() ? bb[j].top : INT_MAX);
        y = std::max(y, nextTop);  // skip rows neither region has: no op makes pixels there
        const bool inA = i < ba.size() && ba[i].top <= y;
        const bool inB = j < bb.size() && bb[j].top <= y;
        // This is the nearest row where either region starts or ends a band, so both span lists
        // hold over [y, next).
        int next = INT_MAX;
        if (i < ba.size()) next = std::min(next, inA ? ba[i].bottom : ba[i].top);
        if (j < bb.size()) next = std::min(next, inB ? bb[j].bottom : bb[j].top);
        MergeSpans(inA ? a.spans(ba[i]) : std::span<const int>{}, inB ? b.spans(bb[j]) : std::span<const int>{}, op, spans);
        out.AddRows(y, next, spans);
        y = next;
    }
    return out.Finish();
}

}  // namespace

Region Unite(const Region& a, const Region& b) { return Combine(a, b, [](bool x, bool y) { return x || y; }); }
Region Intersect(const Region& a, const Region& b) { return Combine(a, b, [](bool x, bool y) { return x && y; }); }
Region Subtract(const Region& a, const Region& b) { return Combine(a, b, [](bool x, bool y) { return x && !y; }); }
Region Xor(const Region& a, const Region& b) { return Combine(a, b, [](bool x, bool y) { return x != y; }); }
Region Intersect(const Region& a, const Rect& clip) { return Intersect(a, Region::FromRect(clip)); }

}  // namespace gfx
