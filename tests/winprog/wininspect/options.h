#pragma once
// The command line of wininspect.

#include <windows.h>

#include <optional>
#include <string>

#include "window_find.h"

namespace wininspect {

enum class Mode {
    Inspect,  // describe the window and its controls
    List,     // one line per top-level window
    Gone,     // wait until no window matches
    Close,    // ask the window to close (WM_CLOSE)
};

struct Options {
    Mode mode = Mode::Inspect;
    WindowQuery query;
    DWORD waitMs = 0;
};

// Parses argv[1..]; on failure returns nothing and says why in `error`.
std::optional<Options> ParseOptions(int argc, wchar_t** argv, std::wstring& error);

extern const wchar_t kUsage[];

}  // namespace wininspect
