/*
 * Keeps paints that may wait, each with its source bitmap, and grows one rectangle enclosing their
 * destinations; clear empties both for the next frame.
 */
#include "trans/paint_batch.h"

namespace trans {

bool PaintBatch::Keep(const gfx::Bitmap32& source, const PaintCall& call) {
    if (call.from == Surface::Scratch || !PaintRowsSplittable(source, call)) return false;
    paints_.push_back({&source, call});
    bounds_ = gfx::Enclose(bounds_, call.DestRect);
    return true;
}

void PaintBatch::clear() {
    paints_.clear();
    bounds_ = {};
}

}  // namespace trans
