/*
 * Asks for the running module's file name, doubling the buffer while the name fills it completely,
 * since a full buffer may hold a cut-off name. Returns empty on failure.
 */
#include <windows.h>

#include <vector>

#include "engine_path.h"

namespace scrpack {

std::filesystem::path ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), n));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace scrpack
