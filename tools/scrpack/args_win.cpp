/*
 * Rebuilds the arguments from Windows' wide command line, each converted to UTF-8, and tells
 * whether the console belongs to this process alone.
 */
#include <windows.h>
#include <shellapi.h>

#include "args.h"

namespace scrpack {

namespace {

std::string ToUtf8(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the terminating null, so 0 (failure) or 1 gives an empty string.
    if (n <= 1) return {};
    std::string out(size_t(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // When the wide command line cannot be split, the narrow argv is used instead.
    if (!wide) return {argv, argv + argc};
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(ToUtf8(wide[i]));
    LocalFree(wide);
    return args;
}

bool HasOwnConsole() {
    DWORD processes[2];
    // A count of exactly 1 means no other process shares the console.
    return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace scrpack
