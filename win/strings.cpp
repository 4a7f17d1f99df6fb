/*
 * Converts text between the system ANSI code page and UTF-16. Each direction calls the conversion
 * function twice: first to measure the output length, then to fill a buffer of exactly that size.
 */
#include "win/strings.h"

#include <windows.h>

namespace win {

std::wstring AnsiToWide(std::string_view text) {
    // Empty input returns at once, since the conversion functions reject a zero input length.
    if (text.empty()) return {};
    int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string WideToAnsi(std::wstring_view text) {
    if (text.empty()) return {};
    int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace win
