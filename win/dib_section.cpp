/*
 * Holds a copy of a Bitmap32 in a GDI DIB section and draws it onto device contexts. Assign
 * creates a top-down 32-bit section and copies the pixels in. width_ and height_ stay 0 unless
 * creation succeeds. bits() asks GDI for the section's memory on each call. Pixels, Blit and Draw
 * build on it or select the section into a temporary memory DC.
 */
#include "win/dib_section.h"

#include <cstring>

namespace win {

void DibSection::Assign(const gfx::Bitmap32& bitmap) {
    bitmap_.reset();
    width_ = height_ = 0;
    // An empty bitmap, like a failed creation below, leaves the section empty with zero size.
    if (bitmap.empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = bitmap.width();
    info.bmiHeader.biHeight = -bitmap.height();  // top-down, the same row order as Bitmap32
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP h = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!h || !bits) return;
    // The byte counts match because 32-bit DIB rows are always DWORD-aligned and never padded.
    std::memcpy(bits, bitmap.data(), bitmap.byteSize());
    bitmap_.reset(h);
    width_ = bitmap.width();
    height_ = bitmap.height();
}

gfx::Pixel* DibSection::bits() const {
    DIBSECTION section{};
    // GetObjectW fills the full DIBSECTION only for a DIB section and returns the byte count it
    // wrote. Anything short of that means there is no pixel memory to hand out.
    if (!bitmap_ || ::GetObjectW(bitmap_.get(), sizeof section, &section) != sizeof section) return nullptr;
    return static_cast<gfx::Pixel*>(section.dsBm.bmBits);
}

gfx::Bitmap32 DibSection::Pixels() const {
    gfx::Bitmap32 out;
    const gfx::Pixel* from = bits();
    if (!from) return out;
    ::GdiFlush();
    out.SetSize(width_, height_);
    std::memcpy(out.data(), from, out.byteSize());
    return out;
}

void DibSection::Blit(HDC dc, const RECT& area) const {
    // Source and destination share the same coordinates, so `area` selects the part of the picture
    // and also its place on `dc`.
    if (!bitmap_ || area.right <= area.left || area.bottom <= area.top) return;
    UniqueMemoryDc memory(::CreateCompatibleDC(dc));
    SelectedObject selected(memory.get(), bitmap_.get());
    ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory.get(), area.left,
             area.top, SRCCOPY);
}

void DibSection::Draw(HDC dc, const RECT& dest) const {
    if (!bitmap_) return;
    UniqueMemoryDc memory(::CreateCompatibleDC(dc));
    SelectedObject selected(memory.get(), bitmap_.get());
    const int w = dest.right - dest.left;
    const int h = dest.bottom - dest.top;
    if (w == width_ && h == height_) {
        ::BitBlt(dc, dest.left, dest.top, w, h, memory.get(), 0, 0, SRCCOPY);
        return;
    }
    // In HALFTONE mode GDI requires the brush origin to be reset after the mode is set. Only the
    // mode is restored afterwards.
    const int oldMode = ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchBlt(dc, dest.left, dest.top, w, h, memory.get(), 0, 0, width_, height_, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
}

}  // namespace win
