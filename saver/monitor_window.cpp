#include "saver/monitor_window.h"

#include <algorithm>

#include "handles/handles.h"
#include "win/window.h"

namespace saver {

namespace {

constexpr wchar_t kClassName[] = L"TSecondMonitorForm";

BOOL CALLBACK CollectOtherMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info) || (info.dwFlags & MONITORINFOF_PRIMARY)) return TRUE;
    const RECT& r = info.rcMonitor;
    if (r.right > r.left && r.bottom > r.top)
        reinterpret_cast<std::vector<MonitorArea>*>(data)->push_back({r, win::MonitorDpi(monitor)});
    return TRUE;
}

}  // namespace

std::vector<MonitorArea> OtherMonitorAreas() {
    std::vector<MonitorArea> areas;
    if (::GetSystemMetrics(SM_CMONITORS) < 2) return areas;
    ::EnumDisplayMonitors(nullptr, nullptr, CollectOtherMonitor, reinterpret_cast<LPARAM>(&areas));
    std::sort(areas.begin(), areas.end(),
              [](const MonitorArea& a, const MonitorArea& b) {
                  return a.rect.left != b.rect.left ? a.rect.left < b.rect.left : a.rect.top < b.rect.top;
              });
    return areas;
}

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
