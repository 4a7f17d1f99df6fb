/*
 * Builds the names both the installer and the uninstaller use. It splits a path at its last
 * backslash or drive colon, shortens the saver's file name, expands the default folder's macros,
 * and builds the readme, uninstaller, shortcut and registry names from the title and the
 * translated words. Each function is a pure string transform with no shared state, so the same
 * inputs give the same names in both programs.
 */
#include "common/setup/setup_names.h"

#include "common/language.h"

namespace setup {

namespace {

size_t NameStart(std::string_view path) {
    // For "C:\a\b.scr" the last backslash is at index 4, so the name starts at 5; "C:x.scr" splits
    // after the colon; a path with no separator gives 0.
    const size_t at = path.find_last_of("\\:");
    return at == std::string_view::npos ? 0 : at + 1;
}

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Every byte up to 0x20 counts as a blank, so control characters are trimmed as well.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && uint8_t(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && uint8_t(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

std::string WithTrailingBackslash(std::string s) {
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

}  // namespace

std::string FileNamePart(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string DirectoryPart(std::string_view path) { return std::string(path.substr(0, NameStart(path))); }

std::string ShortenFileName(std::string_view fileName) {
    std::string name = FileNamePart(fileName);
    const size_t dot = name.find('.');
    // The first dot decides: a dot at index 8 or later means at least eight characters before it,
    // so "LongSaverName.scr" becomes "LongSave.scr", and any extension is replaced by ".scr";
    // "my.long.name" stays as it is.
    if (dot != std::string::npos && dot >= 8) name = name.substr(0, 8) + ".scr";
    // The last four characters, normally the extension, are kept as they are, and the size check
    // keeps size() - 4 from wrapping; "My Saver.scr" becomes "My_Saver.scr".
    if (name.size() > 4) {
        for (size_t i = 0; i < name.size() - 4; ++i) {
            if (!IsAsciiLetterOrDigit(name[i])) name[i] = '_';
        }
    }
    std::string result = DirectoryPart(fileName) + name;
    if (result.size() > 255) result.resize(255);
    return result;
}

std::string ExpandDefaultDirectory(std::string_view baseDirectory, std::string_view subDirectory,
                                   std::string_view windowsFolder, std::string_view programFilesFolder) {
    const std::string base = WithTrailingBackslash(std::string(TrimBlanks(baseDirectory)));
    std::string_view sub = TrimBlanks(subDirectory);
    // The sub-folder's outer backslashes are dropped, so joining it to the base, which ends in a
    // backslash, gives one separator: "<Program Files>" and "\Saver\" give "<Program
    // Files>\Saver\".
    if (!sub.empty() && sub.front() == '\\') sub.remove_prefix(1);
    if (!sub.empty() && sub.back() == '\\') sub.remove_suffix(1);
    std::string path = WithTrailingBackslash(std::string(TrimBlanks(base + std::string(sub))));
    // Macros are replaced after trimming and joining, so the system folders' own text is never
    // trimmed.
    path = common::ReplaceAll(path, "<Windows>", windowsFolder);
    path = common::ReplaceAll(path, "<Program Files>", programFilesFolder);
    return path;
}

std::string ReadmeFileName(std::string_view title, std::string_view translatedReadme) {
    return std::string(title) + " " + std::string(translatedReadme) + ".txt";
}

std::string UninstallerFileName(std::string_view translatedUninstall, std::string_view saverFileName) {
    std::string word(translatedUninstall);
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    std::string name = word + " " + FileNamePart(saverFileName);
    // The extension is what follows the last dot of the file-name part.
    const size_t nameStart = word.size() + 1;
    const size_t dot = name.rfind('.');
    // A dot before nameStart belongs to the translated word and is kept; "Uninstall" and
    // "C:\S\My.Saver.scr" give "uninstall My.Saver.exe".
    if (dot != std::string::npos && dot >= nameStart) name.resize(dot);
    return name + ".exe";
}

std::string PreviewShortcutName(std::string_view translatedPreview, std::string_view title) {
    return std::string(translatedPreview) + " " + std::string(title) + ".lnk";
}

std::string ReadmeShortcutName(std::string_view translatedReadme) { return std::string(translatedReadme) + ".lnk"; }

std::string UninstallShortcutName(std::string_view translatedUninstall, std::string_view title) {
    return std::string(translatedUninstall) + " " + std::string(title) + ".lnk";
}

std::string UninstallKeyPath(std::string_view title) {
    return "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(title);
}

// The quotes keep a path that contains blanks together as one program path.
std::string UninstallString(std::string_view uninstallerPath) { return "\"" + std::string(uninstallerPath) + "\""; }

std::string SettingsKeyPath(std::string_view title) { return "Software\\Lumivista\\" + std::string(title); }

}  // namespace setup
