/*
 * Installs a screen saver from the setup program's own file. It checks and normalises the target
 * folder, copies the embedded saver in chunks with progress, and registers the Flash control when
 * needed. It then writes the readme and the uninstaller, and only after all of that the uninstall
 * entry and shortcuts. Files of the main phase are collected in `written`, so that a failure
 * removes them. Every message and progress report goes through InstallUi, which lets the wizard
 * and the silent installation run the same steps.
 */
#include "setup/installation.h"

#include <system_error>
#include <vector>

#include "common/files/file_ops.h"
#include "common/language.h"
#include "common/setup/install_paths.h"
#include "common/setup/setup_names.h"
#include "common/setup/setup_text.h"
#include "common/setup/setup_writer.h"
#include "setup/flash_registration.h"
#include "setup/shell_places.h"
#include "handles/handles.h"
#include "setup/system_code_page.h"
#include "win/registry_store.h"
#include "win/strings.h"

namespace setup {

namespace {

constexpr size_t kCopyChunk = 100001;

// A file created (or truncated) for writing, as a byte sink.
class CreatedFile final : public package::ByteSink {
public:
    // CREATE_ALWAYS truncates an existing file; FILE_SHARE_READ lets others read it while it is
    // being written.
    explicit CreatedFile(const common::FilePath& path)
        : file_(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    bool IsOpen() const { return bool(file_); }
    bool Write(std::span<const uint8_t> bytes) override {
        DWORD written = 0;
        return ::WriteFile(file_.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    }
    // Releasing first hands the handle to CloseHandle exactly once, so the close's result can be
    // reported. A file never closed here is still closed by file_'s destructor.
    bool Close() { return ::CloseHandle(file_.release()) != 0; }

private:
    win::UniqueFile file_;
};

void RemoveQuietly(const common::FilePath& path) {
    // The trace runs when RemoveFile's result converts to true, so that result is read as a
    // failure.
    if (common::RemoveFile(path)) DebugTrace("setup: cannot remove " + win::WideToAnsi(path.wstring()));
}

// Steps 7: the saver file, byte for byte, in chunks that keep the window painting.
bool CopySaverFile(const SetupData& data, CreatedFile& out, InstallUi& ui) {
    const package::ByteSource& own = *data.file;
    std::vector<uint8_t> buffer(kCopyChunk);
    // The saver occupies data.tail.saverFile inside the setup file. From offset 50,000 with size
    // 150,000, the copy reads 100,001 bytes, then 49,999, and ends at position 200,000. Progress
    // is taken from that position against the whole file's size, not against the saver's range.
    uint64_t position = data.tail.saverFile.offset;
    uint64_t remaining = data.tail.saverFile.size;
    ui.BeginCopy();
    bool ok = true;
    // The loop also stops at the end of the source file; remaining then stays above zero and the
    // copy is reported failed.
    while (position < own.Size() && remaining > 0) {
        const size_t n = size_t(std::min<uint64_t>(remaining, kCopyChunk));
        const std::span<uint8_t> chunk(buffer.data(), n);
        if (own.ReadAt(position, chunk) != n || !out.Write(chunk)) {
            ok = false;
            break;
        }
        remaining -= n;
        position += n;
        ui.Progress(ProgressPercent(position, own.Size()));
    }
    ui.EndCopy();
    return ok && remaining == 0;
}

bool WriteReadme(const common::FilePath& path, const std::string& readme) {
    CreatedFile out(path);
    const std::string text = JoinLinesCrLf(SplitLines(readme));
    return out.IsOpen() && out.Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())) &&
           out.Close();
}

// The uninstall entry under HKEY_LOCAL_MACHINE, or for the current user when that is refused (a
// standard user), so that the saver still appears among the installed programs.
bool WriteUninstallEntry(const SetupRecord& record, const std::string& uninstallerPath, bool& forCurrentUser) {
    const std::string key = UninstallKeyPath(record.Title);
    // The first root whose key can be created gets the entry. The WriteString results are not
    // checked, so a created key counts as success.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        auto store = win::RegistryStore::Create(root, key);
        if (!store) continue;
        store->WriteString("DisplayName", record.Title);
        store->WriteString("UninstallString", UninstallString(uninstallerPath));
        forCurrentUser = root == HKEY_CURRENT_USER;
        if (forCurrentUser) DebugTrace("setup: uninstall entry written for the current user only");
        return true;
    }
    DebugTrace("setup: the uninstall entry cannot be written");
    return false;
}

void MakeShortcuts(const SetupRecord& record, const InstallNames& names, const common::FilePath& saverPath,
                   const common::FilePath& readmePath, const common::FilePath& uninstallerPath) {
    if (record.MakeProgramsGroup) {
        if (const auto programs = ProgramsFolder()) {
            const common::FilePath group = *programs / win::AnsiToWide(names.group);
            // CreateFolders' result counts as an error when it converts to true; it is only
            // traced, and the shortcuts are still attempted.
            if (common::CreateFolders(group)) DebugTrace("setup: the program group cannot be created");
            CreateShortcut(group / win::AnsiToWide(names.previewShortcut), saverPath);
            // The readme shortcut is made only when there is a readme, the same condition under
            // which Install writes the readme file.
            if (record.ReadmeSize > 0) CreateShortcut(group / win::AnsiToWide(names.readmeShortcut), readmePath);
            CreateShortcut(group / win::AnsiToWide(names.uninstallShortcut), uninstallerPath);
        }
    }
    if (record.MakeDesktopShortcut) {
        if (const auto desktop = DesktopFolder()) {
            CreateShortcut(*desktop / win::AnsiToWide(names.previewShortcut), saverPath);
        }
    }
}

}  // namespace

InstallReport Install(SetupData& data, std::wstring& folder, const std::string& windowCaption, InstallUi& ui) {
    InstallReport report;
    SetupRecord& record = data.tail.record;
    auto folderMessage = [&](const char* english) {
        ui.Message(data.translations.Translate(english), kApplicationTitle, MB_ICONERROR);
        report.result = InstallResult::FolderUnusable;
        return report;
    };

    // Every stored path comes from the full path of what is written, never from the text as typed
    // (a relative or ".." folder would give an uninstall entry that cannot start), and is checked
    // before anything is created.
    const std::optional<std::wstring> full = folder.empty() ? std::nullopt : FullPath(folder);
    if (!full) return folderMessage("Invalid directory. Please select an existing directory.");
    const SystemAnsiCodePage codePage;
    // PlanInstallPaths works from the full path and yields ANSI paths in the system code page, the
    // form the record and the uninstaller store.
    const InstallPaths paths = PlanInstallPaths(codePage, ToU16(*full), data.names);
    switch (paths.verdict) {
        case FolderVerdict::NotInCodePage:
            return folderMessage("The directory name holds characters that the uninstaller cannot store. "
                                 "Please select a different directory.");
        case FolderVerdict::TooLong:
            return folderMessage("The directory name is too long. Please select a different directory.");
        case FolderVerdict::Usable: break;
    }
    // The folder text is replaced with the decoded planned folder, so the caller sees exactly the
    // path the ANSI record will hold.
    folder = ToWide(codePage.Decode(paths.folder));

    // As elsewhere, a result that converts to true is treated as a failure to create the folder.
    if (common::CreateFolders(folder)) {
        return folderMessage("Unable to create the directory. Please select a different directory.");
    }
    if (!common::IsFolder(folder)) {
        return folderMessage("Invalid directory. Please select an existing directory.");
    }

    auto widePath = [&](const std::string& ansi) { return common::FilePath(ToWide(codePage.Decode(ansi))); };
    const common::FilePath saverPath = widePath(paths.saverFile);
    const common::FilePath readmePath = widePath(paths.readmeFile);
    const common::FilePath uninstallerPath = widePath(paths.uninstallerFile);
    // Held on the heap so it can be destroyed at a chosen point. The reset below closes the handle
    // even when the copy failed and Close was skipped, before Flash registration reopens the file
    // or the removal deletes it.
    auto saverFile = std::make_unique<CreatedFile>(saverPath);
    if (!saverFile->IsOpen()) {
        return folderMessage("Unable to copy the files. Access is denied. Please select a different directory.");
    }

    // The main phase: any failure removes what this run wrote.
    std::vector<common::FilePath> written{saverPath};
    bool success = CopySaverFile(data, *saverFile, ui) && saverFile->Close();
    saverFile.reset();

    if (success && record.NeedsFlash && !IsFlashControlUsable()) {
        bool usable = false;
        // Without administrator rights no registration is tried, and the warning below is shown.
        if (IsUserAdministrator()) {
            const FlashRegistration registration = RegisterFlashControl(saverPath);
            // A failed write skips the administrator warning and leads to the general error
            // message, whose cleanup removes the saver file.
            if (registration == FlashRegistration::WriteFailed) success = false;
            usable = registration == FlashRegistration::Registered && IsFlashControlUsable();
        }
        if (success && !usable) {
            ui.Message(data.translations.Translate("This screen saver must be installed by user with administrator rights"
                                         "\r\n\r\nPlease log on to administrator account and restart setup."),
                       kApplicationTitle, MB_ICONWARNING);
            success = false;
        }
    }
    // The saver is activated before the readme and uninstaller are written; if either of them
    // fails, the saver file is still removed below.
    if (success) ui.ActivateSaver(saverPath.wstring());
    if (success && record.ReadmeSize > 0) {
        // Listed before writing, so a partly written readme is removed too.
        written.push_back(readmePath);
        success = WriteReadme(readmePath, data.readme);
    }
    if (success) {
        written.push_back(uninstallerPath);
        // The uninstaller carries this ANSI path as the record's FileName. RunUninstaller deletes
        // that file and takes the readme's folder from it.
        record.FileName = paths.saverFile;
        CreatedFile out(uninstallerPath);
        success = out.IsOpen() && WriteUninstaller(*data.file, data.tail, record.FileName, out) && out.Close();
    }

    if (!success) {
        // Each listed file is removed, whether or not it was written completely.
        for (const common::FilePath& path : written) RemoveQuietly(path);
        ui.Message(FormatWithTitle(data.translations.Translate("There was an error installing %s. Installation is not complete."),
                             record.Title),
                   windowCaption, MB_ICONERROR);
        report.result = InstallResult::Failed;
        return report;
    }

    // Registration only for an installation that is complete, so that no entry or shortcut points to
    // files that are not there.
    if (record.MakeUninstallEntry) {
        // A failed entry does not fail the installation; the report only records which root held
        // it.
        WriteUninstallEntry(record, paths.uninstallerFile, report.uninstallEntryForCurrentUser);
    }
    MakeShortcuts(record, data.names, saverPath, readmePath, uninstallerPath);
    report.result = InstallResult::Installed;
    return report;
}

}  // namespace setup
