// urlrecord: appends one line per start to "<its own path>.log", UTF-8:
//   <argument count after the program> TAB <argument 1> TAB <argument 2> ... TAB "|" TAB <raw command line>
// Arguments are split by the system's rules (CommandLineToArgvW), so a test sees whether an
// address arrived as one argument or was split into more. Ends at once with code 0, unless a
// file "<its own path>.hold" exists: then it stays, as a browser window would, until that file is
// gone (at most a minute), so a test can look at the screen while the browser is "open".

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "handles/handles.h"

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const wchar_t* raw = GetCommandLineW();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(raw, &argc);
    std::wstring line = std::to_wstring(argc > 0 ? argc - 1 : 0);
    for (int i = 1; argv && i < argc; ++i) line += L"\t" + std::wstring(argv[i]);
    line += L"\t|\t";
    line += raw;
    line += L"\n";
    if (argv) LocalFree(argv);

    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring log = std::wstring(self) + L".log";
    win::UniqueFile file(CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return 1;
    const std::string bytes = Utf8(line);
    DWORD written = 0;
    const BOOL ok = WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr);
    file.reset();  // the line is there to be read while the program holds
    const std::wstring hold = std::wstring(self) + L".hold";
    for (int waited = 0; waited < 60000 && GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES; waited += 50)
        Sleep(50);
    return ok && written == bytes.size() ? 0 : 1;
}
