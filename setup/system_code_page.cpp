/*
 * Implements AnsiCodePage with the system's ANSI code page through WideCharToMultiByte and
 * win::AnsiToWide, and widens a path to its full form with GetFullPathNameW. Encode refuses any
 * text that would need a substitute character, so a path that the code page cannot hold is
 * reported, not silently changed.
 */
#include "setup/system_code_page.h"

#include <windows.h>

#include "win/strings.h"

namespace setup {

std::optional<std::string> SystemAnsiCodePage::Encode(std::u16string_view text) const {
    if (text.empty()) return std::string();
    const std::wstring wide = ToWide(text);
    // A UTF-8 system page takes no best-fit flag and reports no default character; the caller's
    // round trip still catches what it cannot hold.
    const bool utf8 = ::GetACP() == CP_UTF8;
    // On other code pages WC_NO_BEST_FIT_CHARS keeps look-alike characters from standing in, so an
    // unmappable character turns into the default character and sets usedDefault.
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
    const int n = ::WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), nullptr, 0, nullptr, usedDefaultOut);
    // The first call only measures: n <= 0 is a failed conversion, and usedDefault means some
    // character is not in the code page.
    if (n <= 0 || usedDefault) return std::nullopt;
    std::string out(size_t(n), '\0');
    ::WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), out.data(), n, nullptr, usedDefaultOut);
    if (usedDefault) return std::nullopt;
    return out;
}

std::u16string SystemAnsiCodePage::Decode(std::string_view bytes) const { return ToU16(win::AnsiToWide(bytes)); }

// The first call returns the size including the terminator and the second the length without it,
// so success means n < needed. For example needed 12 and n 11 leave an 11-character string.
std::optional<std::wstring> FullPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring full(needed, L'\0');
    const DWORD n = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (n == 0 || n >= needed) return std::nullopt;
    full.resize(n);
    return full;
}

}  // namespace setup
