/*
 * Copies part of the screen into an opaque Bitmap32 through a DIB section, and reads system
 * colours by index.
 */
#include <windows.h>

#include <cstring>

#include "gfx/compose/windows_sources.h"
#include "gfx/draw.h"
#include "gfx/dib_section_win.h"
#include "handles/handles.h"

namespace compose {

gfx::Bitmap32 CopyDesktop(int width, int height) { return CopyDesktop(0, 0, width, height); }

gfx::Bitmap32 CopyDesktop(int left, int top, int width, int height) {
    // Starts opaque black and is returned as is when the size is empty or any GDI step fails.
    gfx::Bitmap32 out(width, height, gfx::kOpaqueBlack);
    if (out.empty()) return out;
    win::WindowDc screen(GetDesktopWindow());
    if (!screen.get()) return out;
    win::DibSection copy;
    if (!copy.Capture(screen.get(), width, height, left, top)) return out;
    // Pending GDI drawing must land before the section is read; both buffers are unpadded top-down
    // rows of the same size, so one memcpy copies everything.
    GdiFlush();
    std::memcpy(out.data(), copy.bits(), out.byteSize());
    gfx::SetAlpha(out, 255);  // GDI leaves the fourth byte undefined
    return out;
}

ColorRef WindowsSystemColour(int index) { return ColorRef(GetSysColor(index)); }

}  // namespace compose
