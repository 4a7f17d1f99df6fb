/*
 * Gets the shell History folder and the system temporary path through Win32, leaving either one
 * empty when its call fails, and lets ChooseTempFolder decide between them.
 */
#include <windows.h>
#include <shlobj.h>

#include <system_error>

#include "common/files/file_ops.h"
#include "common/winversion.h"
#include "temp_folder.h"

namespace package {

common::FilePath GetTempFolder() {
    wchar_t history[MAX_PATH + 1] = {};
    common::FilePath historyFolder;
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_HISTORY, nullptr, SHGFP_TYPE_CURRENT, history))) {
        historyFolder = history;
    }
    wchar_t temp[261] = {};
    // A result of 0 means failure, and a result of 261 or more means the buffer was too small and
    // the path would be cut, so both cases give an empty path.
    const DWORD n = GetTempPathW(261, temp);
    const common::FilePath systemTemp = (n > 0 && n < 261) ? common::FilePath(temp) : common::FilePath();
    return ChooseTempFolder(common::GetWindowsVersionCode(), historyFolder,
                            [](const common::FilePath& folder) { return common::IsFolder(folder); },
                            systemTemp);
}

}  // namespace package
