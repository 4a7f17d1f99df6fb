#pragma once
// The folder extracted entries go to.

#include <filesystem>
#include <functional>

namespace package {

// Always ends with a separator. On Windows 2000 and later it is the folder "Temp" beside the
// user's History folder when that folder exists, else the system's temporary path; elsewhere (the
// tools and tests on Linux) the system's temporary directory.
std::filesystem::path GetTempFolder();

// The choice behind GetTempFolder, for any system: `historyFolder` is the shell's History folder
// (empty when unknown), `systemTemp` the system's temporary path.
std::filesystem::path ChooseTempFolder(int windowsVersionCode, const std::filesystem::path& historyFolder,
                                       const std::function<bool(const std::filesystem::path&)>& folderExists,
                                       const std::filesystem::path& systemTemp);

}  // namespace package
