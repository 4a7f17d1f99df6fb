// displaymode --size WIDTHxHEIGHT: changes the primary display's mode through
// ChangeDisplaySettingsEx, as the display settings of the system do; the system then tells every
// window with WM_DISPLAYCHANGE. Prints the monitors afterwards, one "left,top,right,bottom" line
// each. displaymode --announce TITLE: sends the top-level window of that title the WM_DISPLAYCHANGE
// of the mode it is in, with nothing changed (as a session's set-up or a driver may). Exit code 0
// done, 1 usage error, 2 no such window or the message not answered within 10 s, 3 the mode
// refused (the ChangeDisplaySettingsEx result is printed).

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        std::printf("%ld,%ld,%ld,%ld\n", long(r.left), long(r.top), long(r.right), long(r.bottom));
    }
    return TRUE;
}

int ChangeSize(std::wstring_view size) {
    unsigned width = 0, height = 0;
    if (swscanf(std::wstring(size).c_str(), L"%ux%u", &width, &height) != 2 || !width || !height) return 1;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        std::printf("ChangeDisplaySettingsEx: %ld\n", long(result));
        return 3;
    }
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
    return 0;
}

int Announce(const std::wstring& title) {
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (!window) return 2;
    const HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    const LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_DISPLAYCHANGE, WPARAM(bits), size, SMTO_ABORTIFHUNG, 10000, &answer) ? 0 : 2;
}

}  // namespace

int main() {
    int argc = 0;
    std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (!argv || argc != 3) return 1;
    const std::wstring_view option = argv.get()[1];
    if (option == L"--size") return ChangeSize(argv.get()[2]);
    if (option == L"--announce") return Announce(argv.get()[2]);
    return 1;
}
