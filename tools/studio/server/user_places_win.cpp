#include "user_places.h"

#include <windows.h>

#include <cstdlib>

namespace studio {

std::vector<std::filesystem::path> UserPlaces() {
    std::vector<std::filesystem::path> places;
    if (const wchar_t* profile = _wgetenv(L"USERPROFILE"); profile && *profile) places.emplace_back(profile);
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        const wchar_t root[] = {wchar_t(L'A' + i), L':', L'\\', 0};
        // Floppy and optical drives without a medium would answer slowly or with an error box.
        const UINT type = GetDriveTypeW(root);
        if (type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_REMOVABLE) places.emplace_back(root);
    }
    return places;
}

}  // namespace studio
