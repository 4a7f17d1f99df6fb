/*
 * Makes the choice of folder for extracted entries from values passed in, so it can be tested on
 * any system. It prefers "Temp" beside History on Windows 2000 or later when that folder exists,
 * and otherwise uses the system path with a trailing separator.
 */
#include "temp_folder.h"

#include "common/winversion.h"

namespace package {

namespace {

// An empty filename means the path already ends in a separator; appending "" adds one, so "/tmp"
// becomes "/tmp/". An empty folder is returned empty.
common::FilePath WithTrailingSeparator(const common::FilePath& folder) {
    if (folder.empty() || folder.filename().empty()) return folder;
    return folder / "";
}

}  // namespace

common::FilePath ChooseTempFolder(int windowsVersionCode, const common::FilePath& historyFolder,
                                       const std::function<bool(const common::FilePath&)>& folderExists,
                                       const common::FilePath& systemTemp) {
    if (windowsVersionCode >= common::kWin2000 && !historyFolder.empty()) {
        // The History folder cut after its last separator, then "Temp".
        const common::FilePath beside = historyFolder.parent_path() / "Temp" / "";
        // folderExists is called only here, after a non-empty history.
        if (folderExists(beside)) return beside;
    }
    return WithTrailingSeparator(systemTemp);
}

}  // namespace package
