/*
 * Asks the system for every display monitor through EnumDisplayMonitors. The callback fills one
 * show::Monitor for each of them, and show::ShowOrder then puts the list in order.
 */
#include "saver/monitor_layout_win.h"

#include "win/strings.h"
#include "win/window.h"

namespace saver {

namespace {

show::MonitorRect FromRect(const RECT& r) { return {int(r.left), int(r.top), int(r.right), int(r.bottom)}; }

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    // A monitor whose information cannot be read is skipped, and returning TRUE keeps the
    // enumeration going.
    if (!::GetMonitorInfoW(monitor, &info)) return TRUE;
    show::Monitor m;
    m.device = win::WideToAnsi(info.szDevice);
    m.rect = FromRect(info.rcMonitor);
    m.work = FromRect(info.rcWork);
    m.dpi = win::MonitorDpi(monitor);
    m.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    // `data` is the vector that ReadMonitorLayout passed to EnumDisplayMonitors.
    reinterpret_cast<std::vector<show::Monitor>*>(data)->push_back(std::move(m));
    return TRUE;
}

}  // namespace

show::MonitorLayout ReadMonitorLayout() {
    std::vector<show::Monitor> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return show::ShowOrder(std::move(monitors));
}

}  // namespace saver
