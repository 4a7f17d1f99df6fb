#include <windows.h>
#include <shlobj.h>

#include <system_error>

#include "common/winversion.h"
#include "temp_folder.h"

namespace package {

std::filesystem::path GetTempFolder() {
    wchar_t history[MAX_PATH + 1] = {};
    std::filesystem::path historyFolder;
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_HISTORY, nullptr, SHGFP_TYPE_CURRENT, history))) {
        historyFolder = history;
    }
    wchar_t temp[261] = {};
    const DWORD n = GetTempPathW(261, temp);
    const std::filesystem::path systemTemp = (n > 0 && n < 261) ? std::filesystem::path(temp) : std::filesystem::path();
    return ChooseTempFolder(common::GetWindowsVersionCode(), historyFolder,
                            [](const std::filesystem::path& folder) {
                                std::error_code ec;
                                return std::filesystem::is_directory(folder, ec);
                            },
                            systemTemp);
}

}  // namespace package
