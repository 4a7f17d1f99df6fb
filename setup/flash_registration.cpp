/*
 * Installs the Shockwave Flash control from bytes carried inside an installed saver file.
 * RegisterFlashControl opens the saver, finds the control's byte range and copies it to FLASH.OCX
 * in the system folder. It checks that the copy loads and exports DllRegisterServer, then runs the
 * registration command through RunAndWait. IsFlashControlUsable and IsUserAdministrator are the
 * checks the installer makes around that step.
 */
#include "setup/flash_registration.h"

#include <objbase.h>

#include <vector>

#include "common/setup/flash_control.h"
#include "setup/setup_data.h"
#include "setup/shared_file.h"
#include "setup/shell_places.h"
#include "handles/handles.h"
#include "win/strings.h"

namespace setup {

namespace {

constexpr size_t kCopyChunk = 1 << 20;

std::wstring SystemFolder() {
    wchar_t path[MAX_PATH] = {};
    const UINT n = ::GetSystemDirectoryW(path, MAX_PATH);
    return (n > 0 && n < MAX_PATH) ? std::wstring(path, n) : std::wstring();
}

std::wstring ShortPathOf(const common::FilePath& path) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD n = ::GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return (n > 0 && n < MAX_PATH) ? std::wstring(buffer, n) : path.wstring();
}

// Copies range.size bytes starting at range.offset; a 2.5 MiB range is read as 1 MiB, 1 MiB and
// then 0.5 MiB. Any short read, failed write or short write returns false at once, leaving the
// target partly written.
bool CopyRangeToFile(const package::ByteSource& source, ByteRange range, const common::FilePath& target) {
    win::UniqueFile out(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    if (!out) return false;
    std::vector<uint8_t> buffer(kCopyChunk);
    for (uint64_t done = 0; done < range.size;) {
        const size_t n = size_t(std::min<uint64_t>(range.size - done, kCopyChunk));
        DWORD written = 0;
        if (source.ReadAt(range.offset + done, std::span(buffer.data(), n)) != n ||
            !::WriteFile(out.get(), buffer.data(), DWORD(n), &written, nullptr) || written != n) {
            return false;
        }
        done += n;
    }
    // The handle is released before closing, so that the close's own result is returned and the
    // owner never closes it a second time.
    return ::CloseHandle(out.release()) != 0;
}

}  // namespace

bool IsFlashControlUsable() {
    // The Shockwave Flash control's class.
    static const CLSID kFlash = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
    IUnknown* control = nullptr;
    // CoCreateInstance needs COM initialised on the calling thread; without it creation fails and
    // the control counts as unusable.
    if (FAILED(::CoCreateInstance(kFlash, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&control))) || !control) {
        return false;
    }
    control->Release();
    return true;
}

bool IsUserAdministrator() {
    HANDLE raw = nullptr;
    // With OpenAsSelf set to TRUE, the access check uses the process's context. A thread that is
    // not impersonating has no token, so the process token is used instead.
    if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, &raw) &&
        !::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) {
        return false;
    }
    win::UniqueHandle token(raw);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenGroups, nullptr, 0, &size);
    if (size == 0) return false;
    std::vector<uint8_t> buffer(size);
    if (!::GetTokenInformation(token.get(), TokenGroups, buffer.data(), size, &size)) return false;

    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    // Builds the built-in Administrators SID from the NT authority and its two subauthorities;
    // each group's SID is compared with it by value.
    if (!::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                    &administrators)) {
        return false;
    }
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    bool found = false;
    for (DWORD i = 0; i < groups->GroupCount && !found; ++i) found = ::EqualSid(groups->Groups[i].Sid, administrators);
    ::FreeSid(administrators);
    return found;
}

FlashRegistration RegisterFlashControl(const common::FilePath& saverFile) {
    const std::optional<SharedFile> saver = SharedFile::Open(saverFile);
    if (!saver) return FlashRegistration::WriteFailed;
    const std::optional<ByteRange> range = FlashControlRange(*saver);
    if (!range) return FlashRegistration::NotRegistered;
    const std::wstring system = SystemFolder();
    const common::FilePath target = common::FilePath(system) / L"FLASH.OCX";
    // An unknown system folder is reported like a failed write, since nothing can be written.
    if (system.empty() || !CopyRangeToFile(*saver, *range, target)) return FlashRegistration::WriteFailed;

    win::UniqueModule control(::LoadLibraryW(target.c_str()));
    // The module stays loaded in this process until `control` leaves scope, which is after
    // regsvr32 has run.
    if (!control || !::GetProcAddress(control.get(), "DllRegisterServer")) {
        DebugTrace("setup: FLASH.OCX does not load or has no DllRegisterServer");
        return FlashRegistration::NotRegistered;
    }
    const std::wstring command = win::AnsiToWide(
        RegisterCommandLine(win::WideToAnsi(system), win::WideToAnsi(ShortPathOf(target))));
    if (RunAndWait(command, SW_HIDE) == -1) return FlashRegistration::NotRegistered;
    return FlashRegistration::Registered;
}

int RunAndWait(const std::wstring& commandLine, int showState) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = WORD(showState);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command-line buffer, so the const input is copied first.
    std::wstring mutableLine = commandLine;
    if (!::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE |
                          NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process)) {
        const DWORD error = ::GetLastError();
        wchar_t* text = nullptr;
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
        ::MessageBoxW(nullptr, text ? text : L"", win::AnsiToWide(kApplicationTitle).c_str(), MB_OK);
        if (text) ::LocalFree(text);
        return -1;
    }
    win::UniqueHandle processHandle(process.hProcess);
    win::UniqueHandle threadHandle(process.hThread);
    // Bounded: a registration tool that hangs must not hang the installer for ever.
    if (::WaitForSingleObject(processHandle.get(), kRunAndWaitLimitMs) != WAIT_OBJECT_0) {
        DebugTrace("setup: regsvr32 did not end in time");
        // A process that times out is not terminated; only its handles are closed here.
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(processHandle.get(), &code);
    return int(code);
}

}  // namespace setup
