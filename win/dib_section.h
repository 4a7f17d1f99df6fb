#pragma once
// A gfx::Bitmap32 shown through GDI: a top-down 32-bit DIB section holding a copy of its pixels.

#include <windows.h>

#include "gfx/bitmap32.h"
#include "win/handles.h"

namespace win {

class DibSection {
public:
    DibSection() = default;
    explicit DibSection(const gfx::Bitmap32& bitmap) { Assign(bitmap); }

    // Copies the pixels; an empty bitmap leaves the section empty.
    void Assign(const gfx::Bitmap32& bitmap);

    bool empty() const { return !bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    HBITMAP get() const { return static_cast<HBITMAP>(bitmap_.get()); }

    // The section's own memory: width() x height() top-down rows without padding, the layout of
    // gfx::Bitmap32. GDI batches its drawing per thread, so call GdiFlush on the thread that drew
    // before reading or writing here. Null when empty.
    gfx::Pixel* bits() const;
    // A copy of the pixels as they are now (GDI's pending drawing flushed first).
    gfx::Bitmap32 Pixels() const;

    // The whole picture into `dest` (stretched when the sizes differ; colour-preserving halftone).
    void Draw(HDC dc, const RECT& dest) const;
    // The part `area` of the picture onto the same place of `dc`, unstretched.
    void Blit(HDC dc, const RECT& area) const;

private:
    UniqueGdiObject bitmap_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace win
