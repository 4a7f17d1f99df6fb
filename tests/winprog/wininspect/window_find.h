#pragma once
// Finding top-level windows by title, class and owning process, once or until they appear or go.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace wininspect {

struct WindowQuery {
    std::optional<std::wstring> title;      // exact, case-sensitive
    std::optional<std::wstring> className;  // case-insensitive, as Windows compares class names
    std::optional<DWORD> processId;
    bool includeHidden = false;  // hidden windows are usually not what a test means by "the window"
};

// Matching windows, topmost in Z order first.
std::vector<HWND> FindTopWindows(const WindowQuery& query);
std::vector<HWND> AllTopWindows();

// The first match, polling until `timeoutMs` has passed; nullptr when none appeared.
HWND WaitForWindow(const WindowQuery& query, DWORD timeoutMs);
// True once nothing matches; false if something still matched after `timeoutMs`.
bool WaitUntilGone(const WindowQuery& query, DWORD timeoutMs);

}  // namespace wininspect
