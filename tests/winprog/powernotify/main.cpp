// powernotify --title TITLE (--display off|on|dimmed | --source ac|battery|short-term): sends the
// top-level window of that title the WM_POWERBROADCAST that the system sends a window registered
// for the console display state or the power source when it changes. The message carries a
// pointer to its POWERBROADCAST_SETTING, which is not carried between processes, so the setting is
// written into the window's process first. Exit code 0 once the window has answered, 1 for a usage
// error, 2 when there is no such window, 3 when its process takes no memory, 4 when the message
// was not answered within 10 s.

#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "remote_memory.h"

namespace {

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kPowerSource = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};

struct Choice {
    std::wstring_view option;
    std::wstring_view word;
    const GUID* setting;
    DWORD value;
};
constexpr Choice kChoices[] = {
    {L"--display", L"off", &kConsoleDisplayState, 0},   {L"--display", L"on", &kConsoleDisplayState, 1},
    {L"--display", L"dimmed", &kConsoleDisplayState, 2}, {L"--source", L"ac", &kPowerSource, 0},
    {L"--source", L"battery", &kPowerSource, 1},         {L"--source", L"short-term", &kPowerSource, 2},
};

}  // namespace

int main() {
    int argc = 0;
    std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (!argv) return 1;
    std::wstring title;
    const Choice* choice = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::wstring_view option = argv.get()[i], value = argv.get()[i + 1];
        if (option == L"--title") title = value;
        for (const Choice& c : kChoices) {
            if (c.option == option && c.word == value) choice = &c;
        }
    }
    if (title.empty() || !choice) return 1;
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (!window) return 2;

    // The setting with its one DWORD of data, as the system lays it out.
    unsigned char setting[offsetof(POWERBROADCAST_SETTING, Data) + sizeof(DWORD)] = {};
    POWERBROADCAST_SETTING header{};
    header.PowerSetting = *choice->setting;
    header.DataLength = sizeof(DWORD);
    std::memcpy(setting, &header, offsetof(POWERBROADCAST_SETTING, Data));
    std::memcpy(setting + offsetof(POWERBROADCAST_SETTING, Data), &choice->value, sizeof(DWORD));

    const wininspect::RemoteBuffer remote = wininspect::RemoteBuffer::ForWindow(window, sizeof setting);
    if (!remote || !remote.Write(0, setting, sizeof setting)) return 3;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, remote.At(0), SMTO_ABORTIFHUNG, 10000,
                             &answer))
        return 4;
    return 0;
}
