/*
 * Maps the platform, major and minor version and service-pack text onto WindowsVersionCodes; any
 * unlisted combination, and a failed query, give kWinUnknown.
 */
#include "winversion.h"

namespace common {

int WindowsVersionCode(const std::optional<OsVersion>& version) {
    if (!version) return kWinUnknown;
    const auto [platform, major, minor, sp] = *version;
    switch (platform) {
    case OsPlatform::Windows9x:
        if (major != 4) return kWinUnknown;
        if (minor == 0) return kWin95;
        // Version 4.10 is 98 SE when the service-pack text's second character is 'A'.
        if (minor == 10) return (sp.size() >= 2 && sp[1] == 'A') ? kWin98SE : kWin98;
        if (minor == 90) return kWinMe;
        return kWinUnknown;
    case OsPlatform::WindowsNT:
        // Every NT before 5 counts as NT 4.
        if (major <= 4) return kWinNT4;
        if (major == 5 && minor == 0) return kWin2000;
        if (major == 5 && minor == 1) return kWinXP;
        // All 6.x versions share one code.
        if (major == 6) return kWinVista6x;
        return kWinUnknown;
    default:
        return kWinUnknown;
    }
}

}  // namespace common
