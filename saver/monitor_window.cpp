/*
 * Registers the window class once, creates a topmost tool popup over the area and shows it without
 * activating it. What it paints depends on whether the DibSection holds a picture. While it holds
 * none, the erase fills the client area with the colour. Once it holds one, the erase does nothing
 * and WM_PAINT draws the picture.
 */
#include "saver/monitor_window.h"

#include "handles/handles.h"
#include "win/window.h"

namespace saver {

namespace {

constexpr wchar_t kClassName[] = L"TSecondMonitorForm";

}  // namespace

MonitorWindow::MonitorWindow(HWND owner, const RECT& area, COLORREF colour)
    : colour_(colour), width_(area.right - area.left), height_(area.bottom - area.top) {
    RegisterClassOnce(kClassName, nullptr);
    Create(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, area.left, area.top, area.right - area.left,
           area.bottom - area.top, owner);
    ::ShowWindow(hwnd(), SW_SHOWNA);
}

LRESULT MonitorWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: {
            // Returning 1 tells the system the background is erased; the picture is drawn by
            // WM_PAINT instead.
            if (!display_.empty()) return 1;
            RECT client{};
            ::GetClientRect(hwnd(), &client);
            // The brush wrapper deletes the brush when this case ends.
            win::UniqueGdiObject brush(::CreateSolidBrush(colour_));
            ::FillRect(reinterpret_cast<HDC>(wp), &client, static_cast<HBRUSH>(brush.get()));
            return 1;
        }
        case WM_PAINT: {
            win::PaintScope paint(hwnd());
            RECT client{};
            ::GetClientRect(hwnd(), &client);
            display_.Draw(paint.dc(), client);
            return 0;
        }
        case WM_MOUSEACTIVATE:
            // Clicks do not activate the window.
            return MA_NOACTIVATE;  // keys keep going to the main window
        default:
            return Window::HandleMessage(msg, wp, lp);
    }
}

}  // namespace saver
