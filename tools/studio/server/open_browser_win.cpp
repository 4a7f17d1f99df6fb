#include "open_browser.h"

#include <windows.h>
#include <shellapi.h>

#include "common/debug_output.h"
#include "tools/scrpack/common/paths.h"

namespace studio {

bool OpenBrowser(const std::string& address) {
    // The paths helper turns UTF-8 into the system's wide text; an address is no path but text alike.
    const std::wstring wide = scrpack::PathFromUtf8(address).native();
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) > 32) return true;
    common::DebugOutput("studio: ShellExecute could not open the browser");
    return false;
}

}  // namespace studio
