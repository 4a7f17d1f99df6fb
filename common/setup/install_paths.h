#pragma once
// Where the installation writes, as the record, the uninstall entry and the uninstaller store it.
// Those keep paths as bytes of the system's ANSI code page, so a folder is usable only when its
// full path survives the trip into that code page and back unchanged (no best-fit letter, no "?")
// and the saver's path fits the record's file-name field: otherwise the uninstaller would name
// another file or none.

#include <optional>
#include <string>
#include <string_view>

#include "common/setup/install_names.h"

namespace setup {

// The system's ANSI code page (a port: the Windows code page in the installer, a table in tests).
class AnsiCodePage {
public:
    virtual ~AnsiCodePage() = default;
    // The bytes of `text`; nullopt when a character has no byte form of its own (a best fit or the
    // default character would stand in for it).
    virtual std::optional<std::string> Encode(std::u16string_view text) const = 0;
    virtual std::u16string Decode(std::string_view bytes) const = 0;
};

enum class FolderVerdict { Usable, NotInCodePage, TooLong };

struct InstallPaths {
    FolderVerdict verdict = FolderVerdict::Usable;
    // The rest is set only for a usable folder: ANSI text, full paths.
    std::string folder;  // with a trailing backslash
    std::string saverFile;
    std::string readmeFile;
    std::string uninstallerFile;
};

// The longest saver path the record's file-name field holds (it keeps a terminating NUL).
inline constexpr size_t kLongestSaverPath = 255;
// The longest path of any written file (the system's limit without its terminating NUL).
inline constexpr size_t kLongestPath = 259;

// `fullFolder` is the chosen folder as a full, normalised path (a trailing backslash is added).
InstallPaths PlanInstallPaths(const AnsiCodePage& codePage, std::u16string_view fullFolder, const InstallNames& names);

}  // namespace setup
