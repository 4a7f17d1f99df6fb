#pragma once
// The system's folders and shell objects the installer uses: the Windows and Program Files folders
// for the default folder's macros, the Start-menu Programs and desktop folders, shortcuts through
// the shell link object, the "install" verb and the folder browser.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace setup {

// Without trailing backslash; empty when the system does not say.
std::string WindowsFolderAnsi();
std::string ProgramFilesFolderAnsi();

// The user's Start-menu Programs folder and desktop folder; nullopt when the shell does not say.
std::optional<std::filesystem::path> ProgramsFolder();
std::optional<std::filesystem::path> DesktopFolder();

// A shell link at `link` to `target`, whose icon is the target's first icon; no arguments, working
// folder or description. False (with a debug trace) on any failure.
bool CreateShortcut(const std::filesystem::path& link, const std::filesystem::path& target);

// The target a shell link points to; nullopt when it cannot be read.
std::optional<std::filesystem::path> ShortcutTarget(const std::filesystem::path& link);

// Carries out the shell verb "install" on the file (the system's own action for screen savers);
// the outcome is not examined, errors show no window.
void RunInstallVerb(const std::filesystem::path& file);

// The shell's browse-for-folder dialog, `start` pre-selected; nullopt when cancelled.
std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& prompt, const std::wstring& start);

// One line for the debugger: swallowed failures leave a trace.
void DebugTrace(const std::string& line);

}  // namespace setup
