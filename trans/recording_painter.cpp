/*
 * Paint appends to the open frame and EndFrame closes it; paints after the last EndFrame stay open
 * as trailing().
 */
#include "trans/recording_painter.h"

#include <utility>

namespace trans {

void RecordingPainter::Paint(const gfx::Bitmap32&, const PaintCall& call) { current_.push_back(call); }

void RecordingPainter::EndFrame() {
    frames_.push_back(std::move(current_));
    // A moved-from vector is valid but unspecified, so clear makes it empty for the next frame.
    current_.clear();
}

}  // namespace trans
