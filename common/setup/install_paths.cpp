/*
 * Turns the chosen folder into the ANSI paths of the saver, readme and uninstaller, or into a
 * verdict saying why the folder cannot be used. The folder must survive the code page unchanged,
 * each full path must survive it and fit kLongestPath characters, and the saver's path must fit
 * kLongestSaverPath bytes; only then are the path fields filled.
 */
#include "common/setup/install_paths.h"

namespace setup {

InstallPaths PlanInstallPaths(const AnsiCodePage& codePage, std::u16string_view fullFolder, const InstallNames& names) {
    InstallPaths paths;
    std::u16string folder(fullFolder);
    if (folder.empty() || folder.back() != u'\\') folder += u'\\';
    const std::optional<std::string> ansi = codePage.Encode(folder);
    // Encoding alone is not enough: the bytes must decode back to the same folder text, or the
    // stored path would name another folder.
    if (!ansi || codePage.Decode(*ansi) != folder) {
        paths.verdict = FolderVerdict::NotInCodePage;
        return paths;
    }
    const std::string saver = *ansi + names.saverFile;
    const std::string readme = *ansi + names.readmeFile;
    const std::string uninstaller = *ansi + names.uninstallerFile;
    for (const std::string* path : {&saver, &readme, &uninstaller}) {
        // The names come from the record in that code page; a byte sequence a double-byte page
        // cannot read back would name another file.
        const std::optional<std::string> again = codePage.Encode(codePage.Decode(*path));
        if (!again || *again != *path) {
            paths.verdict = FolderVerdict::NotInCodePage;
            return paths;
        }
        // This limit is counted in decoded characters, while the saver's limit below is counted in
        // bytes.
        if (codePage.Decode(*path).size() > kLongestPath) {
            paths.verdict = FolderVerdict::TooLong;
            return paths;
        }
    }
    if (saver.size() > kLongestSaverPath) {
        paths.verdict = FolderVerdict::TooLong;
        return paths;
    }
    paths.folder = *ansi;
    paths.saverFile = saver;
    paths.readmeFile = readme;
    paths.uninstallerFile = uninstaller;
    return paths;
}

}  // namespace setup
