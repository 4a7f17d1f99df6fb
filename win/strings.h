#pragma once
// Package and registry strings are bytes in the system ANSI code page; the Windows API is used in
// its UTF-16 form.

#include <string>
#include <string_view>

namespace win {

std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);

}  // namespace win
