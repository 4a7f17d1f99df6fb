#pragma once
// Characters of a caption: UTF-8, with stray bytes read as Windows-1252 so that captions written
// by older builders in the ANSI code page still show their accented letters.

#include <string>
#include <string_view>

namespace text {

std::u32string DecodeText(std::string_view bytes);

// UTF-16 for the Windows text functions.
std::u16string ToUtf16(std::u32string_view chars);

}  // namespace text
