#pragma once
// The JSON description of a top-level window with all its descendant controls.

#include <windows.h>

#include "json_writer.h"

namespace wininspect {
using jsonout::JsonWriter;
}

namespace wininspect {

void DescribeTopWindow(JsonWriter& json, HWND window);
// A short line per top-level window, for finding out what is on the screen.
void DescribeWindowList(JsonWriter& json);

}  // namespace wininspect
