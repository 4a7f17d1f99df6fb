#pragma once
// Applies paints to a bitmap that stands for the screen: the Windows layer's display bitmap,
// rendered effect strips, and the tests' end-state checks.

#include <cstdint>
#include <span>
#include <vector>

#include "trans/painter.h"

namespace trans {

// Copies call.SourceRect of `source` onto call.DestRect of `target`: equal sizes copy rows;
// different sizes stretch by nearest pixel. Whatever lies outside the source or the target is
// left out, so a faulty rectangle cannot touch foreign memory.
void PaintInto(PixelRows target, const gfx::Bitmap32& source, const PaintCall& call);

// Whether a paint may be carried out in bands of rows, each on its own thread: copies of equal
// size, and stretches whose source rectangle lies inside the source.
bool PaintRowsSplittable(const gfx::Bitmap32& source, const PaintCall& call);
// The part of PaintInto's work that lands in target rows [top, bottom); a paint that is not
// splittable is carried out whole.
void PaintRowsInto(PixelRows target, const gfx::Bitmap32& source, const PaintCall& call, int top, int bottom);

// Rows [top, bottom) of a copy of equal size (PaintInto's pixels), written only where a target row
// differs from what the copy puts there. Returns the rows it wrote, as a band of whole dest rows
// (empty when the target already showed the copy): what has to reach the screen. A paint of
// different sizes is carried out as PaintRowsInto and all its rows in the band count as written.
gfx::Rect CopyChangedRows(PixelRows target, const gfx::Bitmap32& source, const PaintCall& call, int top, int bottom);

// A paint with the picture it copies from, as a frame's paints are kept until the frame ends.
struct SourcedPaint {
    const gfx::Bitmap32* source = nullptr;
    PaintCall call;
};

// Rows [top, bottom) of all `paints`, row by row, each row's paints in their order: the same
// pixels as PaintInto of each paint in turn, as long as no paint's source is the target. Every
// source row is read once, in memory order, where paint after paint reads the halves or columns
// of a picture apart, at up to twice the cost. Every paint must be splittable (PaintRowsSplittable).
void PaintRowsTogether(const PixelRows& target, std::span<const SourcedPaint> paints, int top, int bottom);

// Rows [top, bottom) of `dest` (clipped to the target) := `sourceRect` of `source` stretched to
// `dest` by nearest pixel, sampled at pixel centres: the pixels of the picture functions' nearest
// stretch, and of PaintInto's. `sourceRect` must lie inside `source`.
void StretchNearestRows(PixelRows target, const gfx::Bitmap32& source, const gfx::Rect& sourceRect,
                        const gfx::Rect& dest, int top, int bottom);

// The same stretch with its column map made once, drawn by DrawNearestRows in many bands of rows.
// Drawing only reads the object, so bands may be drawn on several threads.
class NearestStretch {
public:
    // `targetBounds`: the target it will be drawn on.
    NearestStretch(const gfx::Bitmap32& source, const gfx::Rect& sourceRect, const gfx::Rect& dest,
                   const gfx::Rect& targetBounds);

private:
    friend void DrawNearestRows(std::span<const NearestStretch> stretches, const PixelRows& target, int top,
                                int bottom);
    friend void PaintRowsTogether(const PixelRows& target, std::span<const SourcedPaint> paints, int top,
                                  int bottom);
    struct Run {
        int to;    // offset in the target row
        int from;  // source column
        int length;
    };
    // What one row leaves for the next: the last row built from the source, and which source
    // row it shows.
    struct RowState {
        int sourceRow = -1;
        int builtRow = -1;
        bool fits = false;
        // Set when a later stretch or paint may draw over this one's rows: the last row built is
        // then kept here rather than read back from the target.
        bool keepRows = false;
        std::vector<gfx::Pixel> kept;
    };
    bool Fits(const PixelRows& target) const;
    void DrawRow(const PixelRows& target, int y, RowState& state) const;

    const gfx::Bitmap32& source_;
    gfx::Rect sourceRect_;
    gfx::Rect dest_;
    gfx::Rect columnsShown_;        // dest inside the target
    std::vector<int32_t> columns_;  // source column of each shown column
    std::vector<Run> runs_;         // the same as runs of consecutive source columns
    bool byRuns_ = false;
    bool streaming_ = false;
};

// Rows [top, bottom) of several stretches, row by row, each row of every stretch before the next
// row, later stretches over earlier ones: stretches of the halves or quarters of one picture then
// read each of its rows once, in memory order, where one after the other they read the rows in
// pieces, at about twice the cost.
void DrawNearestRows(std::span<const NearestStretch> stretches, const PixelRows& target, int top, int bottom);

class BitmapPainter : public Painter {
public:
    explicit BitmapPainter(gfx::Bitmap32& target) : target_(target) {}

    void Paint(const gfx::Bitmap32& source, const PaintCall& call) override {
        PaintInto(PixelRows{target_.data(), target_.width(), target_.height()}, source, call);
    }

    // Frames drawn straight into the target bitmap.
    bool Draw(const gfx::Rect& changed, const RowDraw& draw) override {
        if (gfx::Intersect(changed, target_.bounds()) != changed) return false;
        draw(PixelRows::Of(target_), changed.top, changed.bottom);
        return true;
    }

    gfx::Bitmap32& target() { return target_; }

private:
    gfx::Bitmap32& target_;
};

}  // namespace trans
