#pragma once
// The installation behind the Directory page's Install button (btnOKClick): folder checks, the
// chunked copy of the saver file, the "install" verb, the readme, the uninstaller, the uninstall
// entry and the shortcuts. The wizard and the silent installation share it; they differ only in
// how they show messages and progress.

#include <windows.h>

#include <string>

#include "setup/setup_data.h"

namespace setup {

class InstallUi {
public:
    virtual ~InstallUi() = default;
    // `icon` is MB_ICONERROR or MB_ICONWARNING; texts are ANSI.
    virtual void Message(const std::string& text, const std::string& caption, UINT icon) = 0;
    // Called around the copy: the wizard disables itself and shows the hourglass.
    virtual void BeginCopy() {}
    virtual void EndCopy() {}
    // After each chunk: the bar's position, then pending window messages run.
    virtual void Progress(int percent) = 0;
    // Makes the written saver the system's screen saver: the wizard hands it to the shell's
    // "install" verb, which opens the display settings; the silent installation opens nothing.
    virtual void ActivateSaver(const std::wstring& saverPath) = 0;
};

enum class InstallResult {
    Installed,       // everything written
    FolderUnusable,  // a folder message was shown; no file written; the Directory page comes back
    Failed,          // the error message was shown; the saver file and everything of this run removed
};

struct InstallReport {
    InstallResult result = InstallResult::Failed;
    bool uninstallEntryForCurrentUser = false;  // HKEY_LOCAL_MACHINE refused, HKEY_CURRENT_USER used
};

// Installs into `folder` (the folder text; it becomes the full, normalised folder with a trailing
// backslash). `data.tail.record` gets FileName := the installed path. `windowCaption` is the
// caption of the final error message. A folder whose path the record and the uninstaller cannot
// store is refused before anything is written.
InstallReport Install(SetupData& data, std::wstring& folder, const std::string& windowCaption, InstallUi& ui);

}  // namespace setup
