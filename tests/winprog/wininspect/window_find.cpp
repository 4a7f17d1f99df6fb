/*
 * Finds top-level windows by taking an EnumWindows snapshot and filtering it through Matches. The
 * wait functions repeat that snapshot every 50 ms until their condition holds or the timeout
 * passes. Matches requires every criterion that is set: visibility unless hidden windows are
 * wanted, owning process, class name without regard to case, and the exact caption.
 */
#include "window_find.h"

#include "window_text.h"

namespace wininspect {
namespace {

constexpr DWORD kPollMs = 50;

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}


bool Matches(HWND window, const WindowQuery& query) {
    // The visibility test comes first and needs no string work, so most windows are rejected
    // cheaply.
    if (!query.includeHidden && !IsWindowVisible(window)) return false;
    if (query.processId) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != *query.processId) return false;
    }
    if (query.className && CompareStringOrdinal(ClassName(window).c_str(), -1, query.className->c_str(), -1, TRUE) !=
                               CSTR_EQUAL) {
        return false;
    }
    // CaptionText sends no message, so a hung window cannot stall the search.
    return !query.title || CaptionText(window) == *query.title;
}

template <class Done>
bool PollUntil(DWORD timeoutMs, Done done) {
    // The condition is checked before the deadline, so a timeout of 0 still checks once. With 100
    // ms it is checked at about 0, 50 and 100 ms before giving up.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(kPollMs);
    }
}

}  // namespace

std::vector<HWND> AllTopWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> FindTopWindows(const WindowQuery& query) {
    std::vector<HWND> matches;
    for (HWND window : AllTopWindows()) {
        if (Matches(window, query)) matches.push_back(window);
    }
    return matches;
}

HWND WaitForWindow(const WindowQuery& query, DWORD timeoutMs) {
    HWND found = nullptr;
    PollUntil(timeoutMs, [&] {
        const auto matches = FindTopWindows(query);
        // Takes the first match in the order EnumWindows reported the windows.
        found = matches.empty() ? nullptr : matches.front();
        return found != nullptr;
    });
    return found;
}

bool WaitUntilGone(const WindowQuery& query, DWORD timeoutMs) {
    return PollUntil(timeoutMs, [&] { return FindTopWindows(query).empty(); });
}

}  // namespace wininspect
