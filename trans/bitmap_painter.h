#pragma once
// Applies paints to a bitmap that stands for the screen: the Windows layer's display bitmap,
// rendered effect strips, and the tests' end-state checks.

#include "trans/painter.h"

namespace trans {

class BitmapPainter : public Painter {
public:
    explicit BitmapPainter(gfx::Bitmap32& target) : target_(target) {}

    // Equal sizes copy rows; different sizes stretch by nearest pixel. Whatever lies outside the
    // source or the target is left out, so a faulty rectangle cannot touch foreign memory.
    void Paint(const gfx::Bitmap32& source, const PaintCall& call) override;

    gfx::Bitmap32& target() { return target_; }

private:
    gfx::Bitmap32& target_;
};

}  // namespace trans
