#pragma once
// The uninstaller (a setup file ending in "QuenUninst") and the cleanup mode of its temporary copy.
//
// A running program cannot delete its own file, so the uninstaller removes everything else,
// starts a copy of itself from the temporary folder with "-delfile", and ends; the copy waits
// until the uninstaller's file can be deleted, deletes it, shows the message it was given (the
// success message, or that the saver was not found when nothing was there to remove) and has
// itself deleted at the next restart.

#include <string>
#include <vector>

#include "setup/setup_data.h"

namespace setup {

// Asks, removes the installed saver's files, settings, uninstall entry and shortcuts on Yes, and
// starts the cleanup copy. Returns the exit code (0).
int RunUninstaller(SetupData& data);

// "-delfile PATH [CAPTION MESSAGE]": `args` are the arguments after "-delfile".
int RunCleanup(const std::vector<std::wstring>& args);

}  // namespace setup
