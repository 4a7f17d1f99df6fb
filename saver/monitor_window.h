#pragma once
// The borderless window that shows the slideshow on the second monitor: it only paints the
// picture it holds.

#include <windows.h>

#include "gfx/dib_section_win.h"
#include "win/window.h"

namespace saver {

class MonitorWindow final : public win::Window {
public:
    // Covers `area` (screen coordinates), on top, without activating; owned by `owner`.
    MonitorWindow(HWND owner, const RECT& area, COLORREF colour);

    win::DibSection& display() { return display_; }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    win::DibSection display_;
    COLORREF colour_;
};

// The first monitor that is not the primary one, in screen coordinates; false when there is none.
bool SecondMonitorArea(RECT& area);

}  // namespace saver
