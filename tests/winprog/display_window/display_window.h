#pragma once
// A borderless top-level window at a fixed place that paints its picture at 1:1, as the saver's
// main window shows its display picture. Escape or a close request ends the message loop.

#include <windows.h>

#include "gfx/bitmap32.h"
#include "gfx/dib_section_win.h"
#include "win/window.h"

namespace winprog {

class DisplayWindow final : public win::Window {
public:
    // Shows `picture` in a window of its size whose client area starts at (left, top).
    DisplayWindow(const wchar_t* title, int left, int top, const gfx::Bitmap32& picture);

    win::DibSection& display() { return display_; }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    win::DibSection display_;
};

// Runs the message loop until WM_QUIT (its exit code) or, when stopAfterMs > 0, until that much
// time has passed (0).
int RunMessageLoop(int stopAfterMs = 0);

}  // namespace winprog
