#pragma once
// The names the installer builds and the uninstaller rebuilds: the saver's 8.3-friendly file name,
// the default folder, and the readme, uninstaller, shortcut and registry names. The translated
// words ("Readme", "Uninstall", "Preview") come in already translated, so both programs build the
// same names from the same language table.

#include <string>
#include <string_view>

namespace setup {

// What follows the last backslash or drive colon.
std::string FileNamePart(std::string_view path);
// Everything up to and including the last backslash or drive colon ("" when there is none).
std::string DirectoryPart(std::string_view path);

// The 8.3 rule, applied on Windows 2000 and later (version code >= 5): more than eight characters
// before the first dot are cut to eight + ".scr"; every character but the last four that is not
// an ASCII letter or digit becomes "_". The directory part stays; the result holds at most 255
// characters.
std::string ShortenFileName(std::string_view fileName);

// True when the version code calls for ShortenFileName.
inline bool ShortensFileNames(int windowsVersionCode) { return windowsVersionCode >= 5; }

// The default installation folder with a trailing backslash. `windowsFolder` and
// `programFilesFolder` are the system's folders without trailing backslash; the macros
// "<Windows>" and "<Program Files>" are replaced case-sensitively.
std::string ExpandDefaultDirectory(std::string_view baseDirectory, std::string_view subDirectory,
                                   std::string_view windowsFolder, std::string_view programFilesFolder);

// Title + " " + Readme + ".txt".
std::string ReadmeFileName(std::string_view title, std::string_view translatedReadme);

// The translated "Uninstall" with only A to Z lower-cased, a blank and the saver's file name with
// its extension changed to ".exe" (or ".exe" appended when it has none).
std::string UninstallerFileName(std::string_view translatedUninstall, std::string_view saverFileName);

// Preview + " " + Title + ".lnk" (the group's and the desktop's shortcut to the saver file).
std::string PreviewShortcutName(std::string_view translatedPreview, std::string_view title);
// Readme + ".lnk".
std::string ReadmeShortcutName(std::string_view translatedReadme);
// Uninstall + " " + Title + ".lnk".
std::string UninstallShortcutName(std::string_view translatedUninstall, std::string_view title);

// The uninstall entry's key below HKEY_LOCAL_MACHINE (or HKEY_CURRENT_USER), without a leading
// backslash.
std::string UninstallKeyPath(std::string_view title);
// The value "UninstallString": the uninstaller's full path in double quotes.
std::string UninstallString(std::string_view uninstallerPath);

// The installed saver's settings key below HKEY_CURRENT_USER, without a leading backslash.
std::string SettingsKeyPath(std::string_view title);

}  // namespace setup
