/*
 * Runs the installation without a window. It checks that the data is usable and is an installer,
 * picks the target folder, and calls Install with SilentUi, whose Message goes to the debugger and
 * whose Progress does nothing. The saver path reported through ActivateSaver is applied by
 * SetUserScreenSaver only after Install reports Installed. Each outcome maps to one
 * SilentExitCode.
 */
#include "setup/silent_install.h"

#include "common/setup/setup_names.h"
#include "setup/installation.h"
#include "setup/screen_saver_setting.h"
#include "setup/shell_places.h"
#include "win/strings.h"

namespace setup {

namespace {

class SilentUi final : public InstallUi {
public:
    void Message(const std::string& text, const std::string& caption, UINT) override {
        DebugTrace(caption + ": " + text);
    }
    void Progress(int) override {}
    // Taken up only once the installation is complete, so that a failed one leaves the setting alone.
    void ActivateSaver(const std::wstring& saverPath) override { saverPath_ = saverPath; }
    const std::wstring& saverPath() const { return saverPath_; }

private:
    std::wstring saverPath_;
};

}  // namespace

int RunSilentInstall(SetupData& data, const std::wstring& folder) {
    if (!data.ok()) {
        DebugTrace("setup: " + data.damage);
        return kSilentCorrupted;
    }
    if (data.tail.mode != SetupMode::Installer) {
        DebugTrace("setup: /S installs only from an installer");
        return kSilentCorrupted;
    }
    const SetupRecord& record = data.tail.record;
    // An empty /D= folder falls back to the record's default, expanded with the Windows and
    // Program Files folders; a given folder is passed on as written.
    std::wstring target = folder.empty() ? win::AnsiToWide(ExpandDefaultDirectory(record.BaseDirectory,
                                                                                   record.SubDirectory,
                                                                                   WindowsFolderAnsi(),
                                                                                   ProgramFilesFolderAnsi()))
                                         : folder;
    SilentUi ui;
    const InstallReport report = Install(data, target, kApplicationTitle, ui);
    switch (report.result) {
        case InstallResult::Installed:
            // Skipped when Install never called ActivateSaver.
            if (!ui.saverPath().empty()) SetUserScreenSaver(ui.saverPath());
            return kSilentInstalled;
        case InstallResult::FolderUnusable: return kSilentFolderUnusable;
        case InstallResult::Failed: return kSilentFailed;
    }
    // Reached only for a result outside the three handled values.
    return kSilentFailed;
}

}  // namespace setup
