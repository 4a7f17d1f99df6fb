#include "temp_folder.h"

#include "common/winversion.h"

namespace package {

namespace {

std::filesystem::path WithTrailingSeparator(const std::filesystem::path& folder) {
    if (folder.empty() || folder.filename().empty()) return folder;
    return folder / "";
}

}  // namespace

std::filesystem::path ChooseTempFolder(int windowsVersionCode, const std::filesystem::path& historyFolder,
                                       const std::function<bool(const std::filesystem::path&)>& folderExists,
                                       const std::filesystem::path& systemTemp) {
    if (windowsVersionCode >= common::kWin2000 && !historyFolder.empty()) {
        // The History folder cut after its last separator, then "Temp".
        const std::filesystem::path beside = historyFolder.parent_path() / "Temp" / "";
        if (folderExists(beside)) return beside;
    }
    return WithTrailingSeparator(systemTemp);
}

}  // namespace package
