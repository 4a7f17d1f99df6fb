#pragma once
// A frame's paints kept until the frame ends, to be carried out together (PaintRowsTogether):
// one pass over the target's rows instead of one per paint, and, where the paints cross threads,
// one call instead of one per paint (the blinds make ten paints a frame).
//
// Only paints from pictures that stay as they are through a transition are kept (the new and the
// old picture; an effect draws on Scratch between paints). Whatever else the painter is asked to
// do must come after the kept paints, so the painter carries those out first.

#include <vector>

#include "gfx/bitmap32.h"
#include "gfx/rect.h"
#include "trans/bitmap_painter.h"
#include "trans/painter.h"

namespace trans {

class PaintBatch {
public:
    // Keeps the paint and returns true when it may wait for the frame's end; otherwise returns
    // false and the caller carries it out now, after the paints kept so far.
    bool Keep(const gfx::Bitmap32& source, const PaintCall& call);

    bool empty() const { return paints_.empty(); }
    const std::vector<SourcedPaint>& paints() const { return paints_; }
    // The smallest rectangle holding every kept paint's destination.
    const gfx::Rect& bounds() const { return bounds_; }
    void clear();

private:
    std::vector<SourcedPaint> paints_;
    gfx::Rect bounds_;
};

}  // namespace trans
