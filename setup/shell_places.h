#pragma once
// The system's folders and shell objects the installer uses: the Windows and Program Files folders
// for the default folder's macros, the Start-menu Programs and desktop folders, shortcuts through
// the shell link object, the "install" verb and the folder browser.

#include <windows.h>

#include <optional>
#include <string>

#include "common/files/file_path.h"

namespace setup {

// Without trailing backslash; empty when the system does not say.
std::string WindowsFolderAnsi();
std::string ProgramFilesFolderAnsi();

// The user's Start-menu Programs folder and desktop folder; nullopt when the shell does not say.
std::optional<common::FilePath> ProgramsFolder();
std::optional<common::FilePath> DesktopFolder();

// A shell link at `link` to `target`, whose icon is the target's first icon; no arguments, working
// folder or description. False (with a debug trace) on any failure.
bool CreateShortcut(const common::FilePath& link, const common::FilePath& target);

// The target a shell link points to; nullopt when it cannot be read.
std::optional<common::FilePath> ShortcutTarget(const common::FilePath& link);

// Carries out the shell verb "install" on the file (the system's own action for screen savers);
// the outcome is not examined, errors show no window.
void RunInstallVerb(const common::FilePath& file);

// The shell's browse-for-folder dialog, `start` pre-selected; nullopt when cancelled.
std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& prompt, const std::wstring& start);

// One line for the debugger: swallowed failures leave a trace.
void DebugTrace(const std::string& line);

}  // namespace setup
