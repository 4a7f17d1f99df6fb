#include "setup/screen_saver_setting.h"

#include <windows.h>

#include "setup/shell_places.h"
#include "handles/handles.h"

namespace setup {

bool SetUserScreenSaver(const std::wstring& saverPath) {
    HKEY raw = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &raw, nullptr) != ERROR_SUCCESS) {
        DebugTrace("setup: the screen-saver setting cannot be opened");
        return false;
    }
    const win::UniqueRegKey key(raw);
    const DWORD bytes = DWORD((saverPath.size() + 1) * sizeof(wchar_t));
    if (::RegSetValueExW(key.get(), L"SCRNSAVE.EXE", 0, REG_SZ, reinterpret_cast<const BYTE*>(saverPath.c_str()),
                         bytes) != ERROR_SUCCESS) {
        DebugTrace("setup: the screen-saver setting cannot be written");
        return false;
    }
    // Switching the saver on writes "ScreenSaveActive" and broadcasts the change, so the system
    // and an open display dialog pick up the new saver without a new sign-in.
    if (!::SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)) {
        DebugTrace("setup: the system was not told about the new screen saver");
    }
    return true;
}

}  // namespace setup
