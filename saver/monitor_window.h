#pragma once
// The borderless window that covers a monitor other than the primary: it only paints the picture it
// holds, or its colour while it holds none (black when the show uses the primary alone).

#include <windows.h>

#include "gfx/dib_section_win.h"
#include "win/window.h"

namespace saver {

class MonitorWindow final : public win::Window {
public:
    // Covers `area` (screen coordinates), on top, without activating; owned by `owner`.
    MonitorWindow(HWND owner, const RECT& area, COLORREF colour);

    int width() const { return width_; }
    int height() const { return height_; }

    win::DibSection& display() { return display_; }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    win::DibSection display_;
    COLORREF colour_;
    int width_;
    int height_;
};

}  // namespace saver
