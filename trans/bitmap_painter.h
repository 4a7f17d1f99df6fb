#pragma once
// Applies paints to a bitmap that stands for the screen: the Windows layer's display bitmap,
// rendered effect strips, and the tests' end-state checks.

#include "trans/painter.h"

namespace trans {

// Top-down rows of 32-bit pixels without padding that live elsewhere, for example in the memory
// of a DIB section that a window shows.
struct PixelRows {
    gfx::Pixel* data = nullptr;
    int w = 0;
    int h = 0;

    int width() const { return w; }
    int height() const { return h; }
    gfx::Rect bounds() const { return {0, 0, w, h}; }
    gfx::Pixel* row(int y) const { return data + size_t(y) * size_t(w); }
};

// Copies call.SourceRect of `source` onto call.DestRect of `target`: equal sizes copy rows;
// different sizes stretch by nearest pixel. Whatever lies outside the source or the target is
// left out, so a faulty rectangle cannot touch foreign memory.
void PaintInto(PixelRows target, const gfx::Bitmap32& source, const PaintCall& call);

class BitmapPainter : public Painter {
public:
    explicit BitmapPainter(gfx::Bitmap32& target) : target_(target) {}

    void Paint(const gfx::Bitmap32& source, const PaintCall& call) override {
        PaintInto(PixelRows{target_.data(), target_.width(), target_.height()}, source, call);
    }

    gfx::Bitmap32& target() { return target_; }

private:
    gfx::Bitmap32& target_;
};

}  // namespace trans
