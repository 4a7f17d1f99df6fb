#pragma once
// Keeps every paint, grouped by frame, without touching pixels.

#include <vector>

#include "trans/painter.h"

namespace trans {

class RecordingPainter : public Painter {
public:
    void Paint(const gfx::Bitmap32& source, const PaintCall& call) override;
    void EndFrame() override;

    // The paints of each finished frame, in order.
    const std::vector<std::vector<PaintCall>>& frames() const { return frames_; }
    // Paints after the last finished frame: the final paint of a transition.
    const std::vector<PaintCall>& trailing() const { return current_; }

private:
    std::vector<std::vector<PaintCall>> frames_;
    std::vector<PaintCall> current_;
};

}  // namespace trans
