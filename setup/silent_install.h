#pragma once
// The installation without a window (/S [/D=folder]), for deploying a screen saver to many
// machines. Messages go to the debugger output; the exit code says how it ended. Nothing opens:
// instead of the shell's "install" verb (the display settings), a complete installation becomes
// the user's screen saver through the per-user setting.

#include <string>

#include "setup/setup_data.h"

namespace setup {

enum SilentExitCode : int {
    kSilentInstalled = 0,
    kSilentCorrupted = 1,
    kSilentFolderUnusable = 2,
    kSilentFailed = 3,
};

// `folder` from /D=, empty for the installer's default folder.
int RunSilentInstall(SetupData& data, const std::wstring& folder);

}  // namespace setup
