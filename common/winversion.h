#pragma once
// The system's version as the small integer both programs compare against (>= 5: Windows 2000 or later).

#include <optional>
#include <string>

namespace common {

enum class OsPlatform { Win32s = 0, Windows9x = 1, WindowsNT = 2 };

struct OsVersion {
    OsPlatform platform;
    unsigned major;
    unsigned minor;
    std::string servicePack;  // the system's service-pack text ("A" in its second character marks 98 SE)
};

enum WindowsVersionCodes {
    kWinUnknown = -1,
    kWin95 = 0,
    kWin98 = 1,
    kWin98SE = 2,
    kWinMe = 3,
    kWinNT4 = 4,
    kWin2000 = 5,
    kWinXP = 6,
    kWinVista6x = 7,
};

// Pure mapping; nullopt means the version query failed.
int WindowsVersionCode(const std::optional<OsVersion>& version);

// Asks the running system (Windows build only).
int GetWindowsVersionCode();

}  // namespace common
