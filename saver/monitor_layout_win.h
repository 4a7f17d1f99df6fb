#pragma once
// The monitors as the system has them now, for the show to lay its windows over.

#include <windows.h>

#include "show/monitor_layout.h"

namespace saver {

// Every monitor with its device name, rectangles, DPI and whether it is the primary, in show
// order; empty when the system lists none.
show::MonitorLayout ReadMonitorLayout();

inline RECT ToRect(const show::MonitorRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace saver
