#include <windows.h>

#include "winversion.h"

namespace common {

int GetWindowsVersionCode() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The code is defined on what GetVersionEx reports (without a compatibility manifest it
    // stops at 6.2), so the deprecated call is the right source here.
    const BOOL ok = GetVersionExA(&info);
#pragma GCC diagnostic pop
    if (!ok) return WindowsVersionCode(std::nullopt);
    return WindowsVersionCode(OsVersion{static_cast<OsPlatform>(info.dwPlatformId), info.dwMajorVersion,
                                        info.dwMinorVersion, info.szCSDVersion});
}

}  // namespace common
