#include "trans/bitmap_painter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "common/debug_output.h"
#include "gfx/draw.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trans {
namespace {

using gfx::Rect;

// Above this many bytes a fill is larger than the caches and its pixels are next read by the
// blit, from memory: stores that bypass the cache then spare reading every target line first.
// (Copies gain nothing from that here: measured at 3840 x 2160, streamed copies took up to twice
// as long as copies through the cache.)
constexpr size_t kStreamingBytes = size_t(4) << 20;

void FillRow(gfx::Pixel* to, gfx::Pixel colour, size_t n, bool streaming) {
#if defined(__SSE2__)
    if (streaming) {
        size_t i = 0;
        for (; i < n && (reinterpret_cast<uintptr_t>(to + i) & 63) != 0; ++i) to[i] = colour;
        const __m128i four = _mm_set1_epi32(int(colour));
        for (; i + 16 <= n; i += 16) {
            for (size_t k = 0; k < 16; k += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + k), four);
        }
        for (; i < n; ++i) to[i] = colour;
        return;
    }
#endif
    (void)streaming;
    std::fill(to, to + n, colour);
}

// Makes the streamed stores visible before anyone else reads the target.
void EndStreaming(bool streaming) {
#if defined(__SSE2__)
    if (streaming) _mm_sfence();
#endif
    (void)streaming;
}

// A copy of equal size trimmed by whatever sticks out of the source or the target: where its
// pixels land, and the source pixel of that rectangle's top-left corner.
struct TrimmedCopy {
    Rect dst;
    int srcX = 0, srcY = 0;
};

TrimmedCopy Trim(const gfx::Bitmap32& source, const Rect& src, const PixelRows& target, const Rect& dst) {
    const int cutLeft = std::max({0, -src.left, -dst.left});
    const int cutTop = std::max({0, -src.top, -dst.top});
    const int cutRight = std::max({0, src.right - source.width(), dst.right - target.width()});
    const int cutBottom = std::max({0, src.bottom - source.height(), dst.bottom - target.height()});
    const Rect trimmed{dst.left + cutLeft, dst.top + cutTop, dst.right - cutRight, dst.bottom - cutBottom};
    return {trimmed.empty() ? Rect{} : trimmed, src.left + cutLeft, src.top + cutTop};
}

void CopyRowOf(const gfx::Bitmap32& source, const TrimmedCopy& copy, const PixelRows& target, int y) {
    gfx::CopyPixels(target.row(y) + copy.dst.left, source.row(copy.srcY + y - copy.dst.top) + copy.srcX,
                    size_t(copy.dst.width()));
}

void Copy(const gfx::Bitmap32& source, const Rect& src, const PixelRows& target, const Rect& dst) {
    const TrimmedCopy copy = Trim(source, src, target, dst);
    for (int y = copy.dst.top; y < copy.dst.bottom; ++y) CopyRowOf(source, copy, target, y);
}

// Nearest source pixel for each target pixel, sampled at pixel centres.
int SourceIndex(int d, int dstSize, int srcSize) {
    return int((2 * int64_t(d) + 1) * srcSize / (2 * int64_t(dstSize)));
}

// A stretch whose source rectangle reaches outside its picture (stretches from inside go to
// NearestStretch): the pixels that would come from outside are left as they are.
void Stretch(const gfx::Bitmap32& source, Rect src, PixelRows target, Rect dst) {
    const Rect visible = gfx::Intersect(dst, target.bounds());
    if (visible.empty()) return;
    std::vector<int> columns;
    columns.reserve(size_t(visible.width()));
    for (int x = visible.left; x < visible.right; ++x) {
        columns.push_back(src.left + SourceIndex(x - dst.left, dst.width(), src.width()));
    }
    for (int y = visible.top; y < visible.bottom; ++y) {
        const int sy = src.top + SourceIndex(y - dst.top, dst.height(), src.height());
        if (sy < 0 || sy >= source.height()) continue;
        gfx::Pixel* to = target.row(y) + visible.left;
        const gfx::Pixel* from = source.row(sy);
        for (size_t i = 0; i < columns.size(); ++i) {
            const int sx = columns[i];
            if (sx >= 0 && sx < source.width()) to[i] = from[sx];
        }
    }
}

}  // namespace

NearestStretch::NearestStretch(const gfx::Bitmap32& source, const Rect& sourceRect, const Rect& dest,
                               const Rect& targetBounds)
    : source_(source), sourceRect_(sourceRect), dest_(dest), columnsShown_(gfx::Intersect(dest, targetBounds)) {
    if (columnsShown_.empty() || sourceRect.empty()) {
        columnsShown_ = {};
        return;
    }
    columns_.resize(size_t(columnsShown_.width()));
    for (int x = columnsShown_.left; x < columnsShown_.right; ++x) {
        columns_[size_t(x - columnsShown_.left)] =
            sourceRect.left + SourceIndex(x - dest.left, dest.width(), sourceRect.width());
    }
    for (int i = 0; i < int(columns_.size()); ++i) {
        if (!runs_.empty() && columns_[size_t(i)] == runs_.back().from + runs_.back().length) {
            ++runs_.back().length;
        } else {
            runs_.push_back({i, columns_[size_t(i)], 1});
        }
    }
    // Short runs cost more as calls than as single pixels.
    byRuns_ = runs_.size() * 16 <= columns_.size();
    // Only the fills of one source column over a large area bypass the cache.
    streaming_ = sourceRect.width() == 1 &&
                 size_t(columnsShown_.width()) * size_t(columnsShown_.height()) * sizeof(gfx::Pixel) >= kStreamingBytes;
}

bool NearestStretch::Fits(const PixelRows& target) const {
    if (columnsShown_.empty()) return false;
    if (gfx::Intersect(columnsShown_, target.bounds()) == columnsShown_) return true;
    common::DebugOutput("stretch: the target is not the one it was prepared for; rows left out");
    return false;
}

void NearestStretch::DrawRow(const PixelRows& target, int y, RowState& state) const {
    if (y < columnsShown_.top || y >= columnsShown_.bottom) return;
    const size_t n = columns_.size();
    const int sy = sourceRect_.top + SourceIndex(y - dest_.top, dest_.height(), sourceRect_.height());
    gfx::Pixel* to = target.row(y) + columnsShown_.left;
    const bool oneColumn = sourceRect_.width() == 1;
    if (sy == state.sourceRow && !oneColumn) {
        // Enlarged: the same source row as the last row built, which is still in the cache.
        gfx::CopyPixels(to, state.keepRows ? state.kept.data() : target.row(state.builtRow) + columnsShown_.left, n);
        return;
    }
    state.sourceRow = sy;
    const gfx::Pixel* from = source_.row(sy);
    if (oneColumn) {
        // One source column over the whole width: the line drops.
        FillRow(to, from[sourceRect_.left], n, streaming_);
        return;
    }
    // Built rows go through the cache; only fills of a large stretch do not.
    state.builtRow = y;
    if (byRuns_) {
        for (const Run& run : runs_) gfx::CopyPixels(to + run.to, from + run.from, size_t(run.length));
    } else {
        gfx::GatherRow(to, from, source_.width(), columns_.data(), n);
    }
    if (state.keepRows) state.kept.assign(to, to + n);
}

void DrawNearestRows(std::span<const NearestStretch> stretches, const PixelRows& target, int top, int bottom) {
    std::vector<NearestStretch::RowState> states(stretches.size());
    bool streaming = false;
    for (size_t i = 0; i < stretches.size(); ++i) {
        states[i].fits = stretches[i].Fits(target);
        for (size_t j = i + 1; j < stretches.size(); ++j) {
            if (!gfx::Intersect(stretches[i].columnsShown_, stretches[j].columnsShown_).empty()) states[i].keepRows = true;
        }
        streaming = streaming || (states[i].fits && stretches[i].streaming_);
    }
    for (int y = std::max(top, 0); y < std::min(bottom, target.height()); ++y) {
        for (size_t i = 0; i < stretches.size(); ++i) {
            if (states[i].fits) stretches[i].DrawRow(target, y, states[i]);
        }
    }
    EndStreaming(streaming);
}

void StretchNearestRows(PixelRows target, const gfx::Bitmap32& source, const Rect& sourceRect, const Rect& dest,
                        int top, int bottom) {
    const NearestStretch stretch(source, sourceRect, dest, target.bounds());
    DrawNearestRows(std::span<const NearestStretch>(&stretch, 1), target, top, bottom);
}

namespace {

bool SameSize(const PaintCall& call) {
    return call.SourceRect.width() == call.DestRect.width() && call.SourceRect.height() == call.DestRect.height();
}

// A stretch from inside the source is drawn by StretchNearestRows, row band by row band.
bool StretchFromInside(const gfx::Bitmap32& source, const PaintCall& call) {
    return !call.SourceRect.empty() && !call.DestRect.empty() &&
           gfx::Intersect(call.SourceRect, source.bounds()) == call.SourceRect;
}

}  // namespace

bool PaintRowsSplittable(const gfx::Bitmap32& source, const PaintCall& call) {
    return SameSize(call) || StretchFromInside(source, call);
}

void PaintRowsInto(PixelRows target, const gfx::Bitmap32& source, const PaintCall& call, int top, int bottom) {
    const Rect& dst = call.DestRect;
    if (!PaintRowsSplittable(source, call) || (top <= dst.top && bottom >= dst.bottom)) {
        PaintInto(target, source, call);
        return;
    }
    if (!SameSize(call)) {
        StretchNearestRows(target, source, call.SourceRect, dst, top, bottom);
        return;
    }
    const int from = std::max(top, dst.top), to = std::min(bottom, dst.bottom);
    if (from >= to) return;
    const int shift = call.SourceRect.top - dst.top;
    PaintInto(target, source,
              PaintCall{call.from, {call.SourceRect.left, from + shift, call.SourceRect.right, to + shift},
                        {dst.left, from, dst.right, to}});
}

gfx::Rect CopyChangedRows(PixelRows target, const gfx::Bitmap32& source, const PaintCall& call, int top, int bottom) {
    const Rect& dst = call.DestRect;
    if (call.SourceRect.empty() || dst.empty()) return {};
    if (!SameSize(call)) {
        PaintRowsInto(target, source, call, top, bottom);
        const Rect band = gfx::Intersect(dst, Rect{dst.left, top, dst.right, bottom});
        return gfx::Intersect(band, target.bounds());
    }
    const TrimmedCopy copy = Trim(source, call.SourceRect, target, dst);
    const int from = std::max(top, copy.dst.top), to = std::min(bottom, copy.dst.bottom);
    int first = to, last = from;
    const size_t bytes = size_t(copy.dst.width()) * sizeof(gfx::Pixel);
    for (int y = from; y < to; ++y) {
        gfx::Pixel* row = target.row(y) + copy.dst.left;
        const gfx::Pixel* wanted = source.row(copy.srcY + y - copy.dst.top) + copy.srcX;
        if (std::memcmp(row, wanted, bytes) == 0) continue;
        gfx::CopyPixels(row, wanted, size_t(copy.dst.width()));
        first = std::min(first, y);
        last = y + 1;
    }
    return first < last ? Rect{copy.dst.left, first, copy.dst.right, last} : Rect{};
}

void PaintRowsTogether(const PixelRows& target, std::span<const SourcedPaint> paints, int top, int bottom) {
    // Each paint as a copy of rows (trimmed as Copy trims) or a prepared stretch.
    struct Job {
        const gfx::Bitmap32* source = nullptr;
        TrimmedCopy copy;
        std::optional<NearestStretch> stretch;
        NearestStretch::RowState state;
    };
    std::vector<Job> jobs;
    jobs.reserve(paints.size());
    for (const SourcedPaint& p : paints) {
        const Rect& src = p.call.SourceRect;
        const Rect& dst = p.call.DestRect;
        if (!p.source || src.empty() || dst.empty()) continue;
        Job job;
        job.source = p.source;
        if (SameSize(p.call)) {
            job.copy = Trim(*p.source, src, target, dst);
            if (job.copy.dst.empty()) continue;
        } else if (StretchFromInside(*p.source, p.call)) {
            job.stretch.emplace(*p.source, src, dst, target.bounds());
            job.state.fits = job.stretch->Fits(target);
            if (!job.state.fits) continue;
        } else {
            common::DebugOutput("paints together: a stretch from outside its picture left out");
            continue;
        }
        jobs.push_back(std::move(job));
    }
    // A stretch that a later paint may draw over keeps its last built row for itself.
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].stretch) continue;
        const Rect mine = gfx::Intersect(jobs[i].stretch->columnsShown_, target.bounds());
        for (size_t j = i + 1; j < jobs.size(); ++j) {
            const Rect theirs = jobs[j].stretch ? jobs[j].stretch->columnsShown_ : jobs[j].copy.dst;
            if (!gfx::Intersect(mine, theirs).empty()) jobs[i].state.keepRows = true;
        }
    }
    for (int y = std::max(top, 0); y < std::min(bottom, target.height()); ++y) {
        for (Job& job : jobs) {
            if (job.stretch) {
                job.stretch->DrawRow(target, y, job.state);
            } else if (y >= job.copy.dst.top && y < job.copy.dst.bottom) {
                CopyRowOf(*job.source, job.copy, target, y);
            }
        }
    }
    bool anyStreaming = false;
    for (const Job& job : jobs) anyStreaming = anyStreaming || (job.stretch && job.stretch->streaming_);
    EndStreaming(anyStreaming);
}

void PaintInto(PixelRows target, const gfx::Bitmap32& source, const PaintCall& call) {
    const Rect& src = call.SourceRect;
    const Rect& dst = call.DestRect;
    if (src.empty() || dst.empty()) return;
    if (src.width() == dst.width() && src.height() == dst.height()) {
        Copy(source, src, target, dst);
    } else if (StretchFromInside(source, call)) {
        StretchNearestRows(target, source, src, dst, dst.top, dst.bottom);
    } else {
        Stretch(source, src, target, dst);
    }
}

}  // namespace trans
