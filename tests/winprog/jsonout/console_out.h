#pragma once
// Output of the console helpers: raw UTF-8 bytes, because the tests read them through a pipe
// and nothing on the way converts them again.

#include <windows.h>

#include <string>
#include <string_view>

namespace jsonout {

std::string ToUtf8(std::wstring_view text);
void WriteUtf8(DWORD stdHandle, std::string_view bytes);

}  // namespace jsonout
