#include "saver/monitor_window.h"

#include "handles/handles.h"

namespace saver {

namespace {

constexpr wchar_t kClassName[] = L"TSecondMonitorForm";

BOOL CALLBACK CollectSecondMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info) || (info.dwFlags & MONITORINFOF_PRIMARY)) return TRUE;
    *reinterpret_cast<RECT*>(data) = info.rcMonitor;
    return FALSE;  // the first one found
}

}  // namespace

bool SecondMonitorArea(RECT& area) {
    if (::GetSystemMetrics(SM_CMONITORS) < 2) return false;
    RECT found{};
    ::EnumDisplayMonitors(nullptr, nullptr, CollectSecondMonitor, reinterpret_cast<LPARAM>(&found));
    if (found.right <= found.left || found.bottom <= found.top) return false;
    area = found;
    return true;
}

MonitorWindow::MonitorWindow(HWND owner, const RECT& area, COLORREF colour) : colour_(colour) {
    RegisterClassOnce(kClassName, nullptr);
    Create(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, area.left, area.top, area.right - area.left,
           area.bottom - area.top, owner);
    ::ShowWindow(hwnd(), SW_SHOWNA);
}

LRESULT MonitorWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: {
            if (!display_.empty()) return 1;
            RECT client{};
            ::GetClientRect(hwnd(), &client);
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
            return MA_NOACTIVATE;  // keys keep going to the main window
        default:
            return Window::HandleMessage(msg, wp, lp);
    }
}

}  // namespace saver
