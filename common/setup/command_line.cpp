/*
 * Turns the setup program's wide-character arguments into a start request, and builds the argument
 * string and file name for launching a temporary uninstaller copy in cleanup mode.
 */
#include "common/setup/command_line.h"

namespace setup {

namespace {

bool IsSwitch(const std::wstring& arg, wchar_t letter) {
    // Adding 32 gives the lower-case form of an upper-case ASCII letter, so "/S", "/s", "-S" and
    // "-s" match; "/S:" does not.
    return arg.size() == 2 && (arg[0] == L'/' || arg[0] == L'-') && (arg[1] == letter || arg[1] == letter + 32);
}

bool IsFolderSwitch(const std::wstring& arg) {
    return arg.size() >= 3 && (arg[0] == L'/' || arg[0] == L'-') && (arg[1] == L'D' || arg[1] == L'd') && arg[2] == L'=';
}

}  // namespace

StartRequest ParseCommandLine(const std::vector<std::wstring>& args) {
    StartRequest request;
    // "-delfile" counts only as the very first argument and only in that exact case.
    if (args.size() >= 2 && args[0] == L"-delfile") {
        request.mode = StartMode::Cleanup;
        request.cleanupArgs.assign(args.begin() + 1, args.end());
        return request;
    }
    bool silent = false;
    for (const std::wstring& arg : args) {
        if (IsSwitch(arg, L'S')) silent = true;
        else if (IsFolderSwitch(arg)) request.folder = arg.substr(3);
    }
    // A /D= folder without /S is discarded; with several /D= arguments the last one wins.
    if (silent) request.mode = StartMode::Silent;
    else request.folder.clear();
    return request;
}

}  // namespace setup

namespace setup {

std::string CleanupArguments(std::string_view uninstallerPath, std::string_view caption, std::string_view message) {
    return "-delfile \"" + std::string(uninstallerPath) + "\" \"" + std::string(caption) + "\" \"" +
           std::string(message) + "\"";
}

std::string CleanupCopyName(int number) { return "Quendavrixuninst" + std::to_string(number) + ".exe"; }

}  // namespace setup
