#pragma once
// The folder extracted entries go to.

#include <functional>

#include "common/files/file_path.h"

namespace package {

// Always ends with a separator. On Windows 2000 and later it is the folder "Temp" beside the
// user's History folder when that folder exists, else the system's temporary path; elsewhere (the
// tools and tests on Linux) the system's temporary directory.
common::FilePath GetTempFolder();

// The choice behind GetTempFolder, for any system: `historyFolder` is the shell's History folder
// (empty when unknown), `systemTemp` the system's temporary path.
common::FilePath ChooseTempFolder(int windowsVersionCode, const common::FilePath& historyFolder,
                                       const std::function<bool(const common::FilePath&)>& folderExists,
                                       const common::FilePath& systemTemp);

}  // namespace package
