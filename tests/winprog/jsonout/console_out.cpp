/*
 * Converts UTF-16 text to UTF-8 and writes raw bytes to a standard handle.
 */
#include "console_out.h"

namespace jsonout {

std::string ToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    // Called first with no buffer to learn the byte count; a failed conversion gives 0 and so an
    // empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void WriteUtf8(DWORD stdHandle, std::string_view bytes) {
    const HANDLE out = GetStdHandle(stdHandle);
    DWORD written = 0;
    // WriteFile may write fewer bytes than asked, so the loop resumes at `done`; a failure or zero
    // write stops silently.
    for (size_t done = 0; done < bytes.size(); done += written) {
        if (!WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
            written == 0) {
            return;
        }
    }
}

}  // namespace jsonout
