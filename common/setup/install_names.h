#pragma once
// The file, folder and shortcut names the installer writes and the uninstaller removes, built from
// the record's title and file name and the translated words "Readme", "Uninstall" and "Preview".
// Every name is one plain name inside its folder: a record or a language table that would make a
// name leave the chosen folder or the Start-menu group (a separator, ".", "..", a device name) is
// caught here, so that both programs build the same, checked names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/language.h"

namespace setup {

// True when `name` is one name inside a folder: not empty and not made of dots and blanks only
// (the system drops trailing dots and blanks, so those would name the folder itself or its
// parent), no control character, no backslash, slash or colon (a separator, a drive or a stream),
// and no device name (CON, PRN, AUX, NUL, COM0..9, LPT0..9, CONIN$, CONOUT$, with or without an
// extension, in any case). Characters a file system refuses otherwise ("*?<>|) are the file
// system's to refuse: they make a write fail, they never lead elsewhere.
bool IsPlainName(std::string_view name);

// The words names are built from: the translation when every name built from it is plain, the
// English word otherwise.
struct NameWords {
    std::string readme;
    std::string uninstall;
    std::string preview;
    std::vector<std::string> refused;  // the English keys whose translation was not used
};

struct InstallNames {
    std::string saverFile;          // the record's file-name part
    std::string readmeFile;
    std::string uninstallerFile;
    std::string group;              // the Start-menu group folder: the title
    std::string previewShortcut;    // in the group and on the desktop
    std::string readmeShortcut;
    std::string uninstallShortcut;
};

NameWords ChooseNameWords(const common::LanguageTable& translations, std::string_view title,
                          std::string_view saverFileName);

// nullopt when the title or the saver's file name is no plain name: then the record is unusable.
// `fileName` may carry a folder (the uninstaller's record holds the full path); only its name
// part is used.
std::optional<InstallNames> MakeInstallNames(std::string_view title, std::string_view fileName, const NameWords& words);

}  // namespace setup
