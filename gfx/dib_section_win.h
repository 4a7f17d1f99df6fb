#pragma once
// A gfx::Bitmap32 shown through GDI: a top-down 32-bit DIB section holding a copy of its pixels.
// Header-only, like the handle owners, so the Windows files of the portable folders can use it.

#include <windows.h>

#include <cstring>

#include "gfx/bitmap32.h"
#include "handles/handles.h"

namespace win {

class DibSection {
public:
    DibSection() = default;
    explicit DibSection(const gfx::Bitmap32& bitmap) { Assign(bitmap); }

    // Copies the pixels; an empty bitmap leaves the section empty.
    void Assign(const gfx::Bitmap32& bitmap) {
        if (!Allocate(bitmap.width(), bitmap.height())) return;
        std::memcpy(bits(), bitmap.data(), bitmap.byteSize());
    }

    // What `source` shows in (0, 0, width, height), copied into a fresh section of that size;
    // false (and the section empty) when GDI cannot make or fill it.
    bool Capture(HDC source, int width, int height, int left = 0, int top = 0) {
        if (!Allocate(width, height)) return false;
        UniqueMemoryDc memory(::CreateCompatibleDC(source));
        if (!memory) return false;
        SelectedObject selected(memory.get(), bitmap_.get());
        if (::BitBlt(memory.get(), 0, 0, width, height, source, left, top, SRCCOPY)) return true;
        *this = DibSection();
        return false;
    }

    bool empty() const { return !bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    HBITMAP get() const { return bitmap_.get(); }

    // The section's own memory: width() x height() top-down rows without padding, the layout of
    // gfx::Bitmap32. GDI batches its drawing per thread, so call GdiFlush on the thread that drew
    // before reading or writing here. Null when empty.
    gfx::Pixel* bits() const {
        DIBSECTION section{};
        if (!bitmap_ || ::GetObjectW(bitmap_.get(), sizeof section, &section) != sizeof section) return nullptr;
        return static_cast<gfx::Pixel*>(section.dsBm.bmBits);
    }

    // A copy of the pixels as they are now (GDI's pending drawing flushed first).
    gfx::Bitmap32 Pixels() const {
        gfx::Bitmap32 out;
        const gfx::Pixel* from = bits();
        if (!from) return out;
        ::GdiFlush();
        out.SetSize(width_, height_);
        std::memcpy(out.data(), from, out.byteSize());
        return out;
    }

    // The whole picture into `dest` (stretched when the sizes differ; colour-preserving halftone).
    void Draw(HDC dc, const RECT& dest) const {
        if (!bitmap_) return;
        UniqueMemoryDc memory(::CreateCompatibleDC(dc));
        SelectedObject selected(memory.get(), bitmap_.get());
        const int w = dest.right - dest.left;
        const int h = dest.bottom - dest.top;
        if (w == width_ && h == height_) {
            ::BitBlt(dc, dest.left, dest.top, w, h, memory.get(), 0, 0, SRCCOPY);
            return;
        }
        const int oldMode = ::SetStretchBltMode(dc, HALFTONE);
        ::SetBrushOrgEx(dc, 0, 0, nullptr);
        ::StretchBlt(dc, dest.left, dest.top, w, h, memory.get(), 0, 0, width_, height_, SRCCOPY);
        ::SetStretchBltMode(dc, oldMode);
    }

    // The part `area` of the picture onto the same place of `dc`, unstretched.
    void Blit(HDC dc, const RECT& area) const {
        if (!bitmap_ || area.right <= area.left || area.bottom <= area.top) return;
        UniqueMemoryDc memory(::CreateCompatibleDC(dc));
        SelectedObject selected(memory.get(), bitmap_.get());
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory.get(), area.left,
                 area.top, SRCCOPY);
    }

private:
    bool Allocate(int width, int height) {
        bitmap_.reset();
        width_ = height_ = 0;
        if (width <= 0 || height <= 0) return false;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down, the same row order as Bitmap32
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        HBITMAP h = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        if (!h || !memory) {
            if (h) ::DeleteObject(h);
            return false;
        }
        bitmap_.reset(h);
        width_ = width;
        height_ = height;
        return true;
    }

    UniqueBitmap bitmap_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace win
