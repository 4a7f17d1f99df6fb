#include <windows.h>

#include <cstring>
#include <utility>

#include "gfx/compose/windows_sources.h"
#include "gfx/draw.h"

namespace compose {
namespace {

class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

class MemoryDc {
public:
    explicit MemoryDc(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~MemoryDc() {
        if (dc_) DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

class DibSection {
public:
    DibSection(HDC dc, int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down, as Bitmap32
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    }
    ~DibSection() {
        if (bitmap_) DeleteObject(bitmap_);
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;
    HBITMAP get() const { return bitmap_; }
    const void* bits() const { return bits_; }

private:
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
};

class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, old_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

gfx::Bitmap32 CopyDesktop(int width, int height) {
    gfx::Bitmap32 out(width, height, gfx::kOpaqueBlack);
    if (out.empty()) return out;
    const HWND desktop = GetDesktopWindow();
    WindowDc screen(desktop);
    if (!screen.get()) return out;
    MemoryDc memory(screen.get());
    DibSection dib(screen.get(), width, height);
    if (!memory.get() || !dib.get() || !dib.bits()) return out;
    {
        Selection select(memory.get(), dib.get());
        if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY)) return out;
        GdiFlush();
    }
    std::memcpy(out.data(), dib.bits(), out.byteSize());
    gfx::SetAlpha(out, 255);  // GDI leaves the fourth byte undefined
    return out;
}

ColorRef WindowsSystemColour(int index) { return ColorRef(GetSysColor(index)); }

}  // namespace compose
