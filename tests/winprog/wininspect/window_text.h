#pragma once
// Questions to windows of other processes. Every call has a time limit, so a hung program makes
// the answer incomplete instead of hanging the test that asked.

#include <windows.h>

#include <optional>
#include <string>

namespace wininspect {

std::optional<LRESULT> Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// WM_GETTEXT, which the system marshals between processes (GetWindowText does not ask other
// processes' controls, so it misses edit and combo box contents).
std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
// A top-level window's caption without sending it a message, so a hung window cannot stall us.
std::wstring CaptionText(HWND window);

}  // namespace wininspect
