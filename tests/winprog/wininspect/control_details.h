#pragma once
// What a control holds beyond its text: check state, items, selection, position.

#include <windows.h>

#include <string_view>

#include "json_writer.h"

namespace wininspect {
using jsonout::JsonWriter;
}

namespace wininspect {

// Adds the fields that belong to the control's class, if it is one we know; nothing otherwise.
void DescribeClassDetails(JsonWriter& json, HWND control, std::wstring_view className);

}  // namespace wininspect
