#pragma once
// What the setup program's arguments ask for. The program name is not among `args`. Arguments stay
// in the system's wide characters: a folder or path is not narrowed to the ANSI code page before
// the installation has checked that it survives that (a best-fit letter would name another folder).
//
//   -delfile PATH [CAPTION MESSAGE]  cleanup mode (case-sensitive, needs at least two arguments)
//   /S [/D=FOLDER]                   silent installation into FOLDER or the default folder
//   anything else                    the wizard (so "-delfile" alone starts the wizard too)

#include <string>
#include <string_view>
#include <vector>

namespace setup {

enum class StartMode { Wizard, Cleanup, Silent };

struct StartRequest {
    StartMode mode = StartMode::Wizard;
    std::vector<std::wstring> cleanupArgs;  // Cleanup: the arguments after "-delfile"
    std::wstring folder;                    // Silent: the /D= folder, empty for the default
};

StartRequest ParseCommandLine(const std::vector<std::wstring>& args);

}  // namespace setup

namespace setup {

// The arguments (after the program name) that start a copy of the uninstaller in cleanup mode:
// -delfile, the uninstaller's path, the caption and the message, each in double quotes, so that a
// path with blanks (a volume without short names) stays one argument. A caption or message holding
// a double quote splits into further arguments, and then no message is shown.
std::string CleanupArguments(std::string_view uninstallerPath, std::string_view caption, std::string_view message);

// The temporary copy's file name: "Quendavrixuninst" + number + ".exe".
std::string CleanupCopyName(int number);

}  // namespace setup
