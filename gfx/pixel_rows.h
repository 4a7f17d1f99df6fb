#pragma once
// Top-down rows of 32-bit pixels without padding that live elsewhere, for example in the memory
// of a DIB section that a window shows: what loops that draw into a frame need of it, whoever
// owns its memory.

#include <cstddef>

#include "gfx/bitmap32.h"
#include "gfx/rect.h"

namespace gfx {

struct PixelRows {
    Pixel* data = nullptr;
    int w = 0;
    int h = 0;

    static PixelRows Of(Bitmap32& b) { return {b.data(), b.width(), b.height()}; }
    int width() const { return w; }
    int height() const { return h; }
    Rect bounds() const { return {0, 0, w, h}; }
    Pixel* row(int y) const { return data + size_t(y) * size_t(w); }
};

}  // namespace gfx
