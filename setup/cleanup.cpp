#include "setup/cleanup.h"

#include <windows.h>

#include <shellapi.h>

#include <random>
#include <system_error>

#include "common/files/file_ops.h"
#include "common/language.h"
#include "common/setup/command_line.h"
#include "common/setup/setup_names.h"
#include "common/setup/setup_text.h"
#include "setup/shell_places.h"
#include "handles/handles.h"
#include "win/strings.h"

namespace setup {

namespace {

// How long the cleanup copy waits for the uninstaller's file to become deletable.
constexpr int kDeleteAttempts = 300;
constexpr DWORD kDeletePauseMs = 100;

// True when the file was there and is gone.
bool DeleteQuietly(const common::FilePath& path) {
    if (::DeleteFileW(path.c_str())) return true;
    if (::GetLastError() != ERROR_FILE_NOT_FOUND && ::GetLastError() != ERROR_PATH_NOT_FOUND) {
        DebugTrace("setup: cannot delete " + win::WideToAnsi(path.wstring()));
    }
    return false;
}

// Deletes every value of the saver's settings key and its "PlayList" subkey; the key itself stays.
// True when there was something to delete.
bool ClearSettings(const std::string& title) {
    if (title.empty()) return false;  // the key of no title would be the parent of every saver's settings
    HKEY raw = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, win::AnsiToWide(SettingsKeyPath(title)).c_str(), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &raw, nullptr) != ERROR_SUCCESS) {
        DebugTrace("setup: the settings key cannot be opened");
        return false;
    }
    win::UniqueRegKey key(raw);
    bool removed = false;
    for (;;) {
        wchar_t name[16384];
        DWORD length = 16384;
        if (::RegEnumValueW(key.get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (::RegDeleteValueW(key.get(), name) != ERROR_SUCCESS) break;
        removed = true;
    }
    return ::RegDeleteTreeW(key.get(), L"PlayList") == ERROR_SUCCESS || removed;
}

common::FilePath TempFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, path);
    return n ? common::FilePath(std::wstring(path, n)) : common::FilePath();
}

std::wstring ShortPath(const common::FilePath& path) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD n = ::GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return (n > 0 && n < MAX_PATH) ? std::wstring(buffer, n) : path.wstring();
}

// The temporary copy that deletes the uninstaller once it has ended and then shows `message`.
void StartCleanupCopy(const SetupData& data, const std::string& message) {
    // A seeded number, so that two uninstallers running at once do not share one copy.
    std::mt19937 random(std::random_device{}() ^ ::GetCurrentProcessId() ^ ::GetTickCount());
    const common::FilePath copy = TempFolder() / CleanupCopyName(std::uniform_int_distribution<int>(0, 9999998)(random));
    if (!::CopyFileW(data.ownPath.c_str(), copy.c_str(), FALSE)) {
        DebugTrace("setup: the cleanup copy cannot be made");
        return;
    }
    const std::string args = CleanupArguments(win::WideToAnsi(ShortPath(data.ownPath)), kApplicationTitle, message);
    // Started in the normal show state: its only window is the success message, and the first
    // window of a program started hidden would take that state.
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", copy.c_str(),
                                                                  win::AnsiToWide(args).c_str(), L"", SW_SHOWNORMAL));
    if (result <= 32) DebugTrace("setup: the cleanup copy cannot be started");
}

}  // namespace

int RunUninstaller(SetupData& data) {
    const SetupRecord& record = data.tail.record;
    auto Translate = [&data](std::string_view english) { return data.translations.Translate(english); };
    const std::string question = FormatWithTitle(Translate("Are you sure you want to remove %s and it's components?"),
                                           record.Title);
    const std::string caption = record.Title + " " + Translate("Uninstall");
    if (::MessageBoxW(nullptr, win::AnsiToWide(question).c_str(), win::AnsiToWide(caption).c_str(),
                      MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return 0;
    }
    const InstallNames& names = data.names;
    const std::string dir = DirectoryPart(record.FileName);
    // The removal of the files and entries comes first, so that the message can say whether the
    // saver was there at all.
    bool removed = DeleteQuietly(common::FilePath(win::AnsiToWide(record.FileName)));
    removed |= ClearSettings(record.Title);
    if (record.ReadmeSize > 0) removed |= DeleteQuietly(common::FilePath(win::AnsiToWide(dir + names.readmeFile)));
    if (record.MakeUninstallEntry) {
        // The installer writes the entry for the current user when the machine refuses it.
        const std::wstring key = win::AnsiToWide(UninstallKeyPath(record.Title));
        removed |= ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str()) == ERROR_SUCCESS;
        removed |= ::RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str()) == ERROR_SUCCESS;
    }
    if (record.MakeProgramsGroup) {
        if (const auto programs = ProgramsFolder()) {
            const common::FilePath group = *programs / win::AnsiToWide(names.group);
            removed |= DeleteQuietly(group / win::AnsiToWide(names.previewShortcut));
            removed |= DeleteQuietly(group / win::AnsiToWide(names.readmeShortcut));
            removed |= DeleteQuietly(group / win::AnsiToWide(names.uninstallShortcut));
            removed |= ::RemoveDirectoryW(group.c_str()) != 0;  // only when empty
        }
    }
    if (record.MakeDesktopShortcut) {
        if (const auto desktop = DesktopFolder()) removed |= DeleteQuietly(*desktop / win::AnsiToWide(names.previewShortcut));
    }
    StartCleanupCopy(data, FormatWithTitle(Translate(UninstallResultText(removed)), record.Title));
    return 0;
}

int RunCleanup(const std::vector<std::wstring>& args) {
    const common::FilePath target(args.at(0));
    for (int attempt = 0; attempt < kDeleteAttempts; ++attempt) {
        ::DeleteFileW(target.c_str());
        if (!common::PathExists(target)) break;
        ::Sleep(kDeletePauseMs);  // no window: this process only waits for the uninstaller to end
    }
    wchar_t own[MAX_PATH] = {};
    if (::GetModuleFileNameW(nullptr, own, MAX_PATH) &&
        !::MoveFileExW(own, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        DebugTrace("setup: the cleanup copy cannot be scheduled for deletion");
    }
    if (args.size() == 3) {
        ::MessageBoxW(nullptr, args[2].c_str(), args[1].c_str(), MB_OK | MB_ICONINFORMATION);
    }
    return 0;
}

}  // namespace setup
