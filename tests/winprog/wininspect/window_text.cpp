/*
 * Reads class names and text from windows, possibly in other processes, without waiting
 * indefinitely. Ask wraps SendMessageTimeoutW with a two-second limit and returns no value on
 * timeout or failure. WindowText builds on Ask with WM_GETTEXTLENGTH followed by WM_GETTEXT.
 * ClassName and CaptionText use calls that send no message and read into fixed-size buffers.
 */
#include "window_text.h"

namespace wininspect {
namespace {
constexpr UINT kAnswerTimeoutMs = 2000;
}

std::optional<LRESULT> Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG returns at once for a window the system already considers hung. SMTO_BLOCK
    // keeps this thread from handling other messages while it waits.
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs,
                             &result)) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

std::wstring WindowText(HWND window) {
    const auto length = Ask(window, WM_GETTEXTLENGTH);
    if (!length || *length <= 0) return {};
    // One extra character leaves room for the terminator WM_GETTEXT writes: a length of 5 gives a
    // buffer of 6 holding up to 5 characters.
    std::wstring text(static_cast<size_t>(*length) + 1, L'\0');
    const auto copied = Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // Trims to the count actually copied, which can be shorter if the text changed in between. No
    // answer yields an empty string.
    text.resize(copied ? static_cast<size_t>(*copied) : 0);
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    // A class name longer than the 256-character buffer comes back cut short; CaptionText does the
    // same at 1024.
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

std::wstring CaptionText(HWND window) {
    wchar_t text[1024] = {};
    const int length = InternalGetWindowText(window, text, static_cast<int>(std::size(text)));
    return std::wstring(text, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace wininspect
