/*
 * Opens web addresses from a package, either through the shell or by starting a browser process.
 * Both paths first pass the address through common/weblink, and an address it refuses is never
 * handed over. OpenExitLink chooses between the two paths by the Windows version code.
 * OpenUrlInBrowser looks for the browser under the registry's program-files folder and falls back
 * to the Windows folder. It then blocks in WaitServingMessages until the browser ends, while this
 * thread's window messages are still dispatched.
 */
#include "saver/weblinks.h"

#include <shellapi.h>

#include <optional>

#include "common/debug_output.h"
#include "common/weblink/weblink.h"
#include "common/winversion.h"
#include "handles/handles.h"
#include "win/strings.h"
#include "win/window.h"

namespace saver {

namespace {

std::wstring ProgramFilesDir() {
    wchar_t value[MAX_PATH] = {};
    // RegGetValueW takes the buffer size in bytes, so the whole array of MAX_PATH wide characters
    // is offered.
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir",
                       RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

std::wstring WindowsDirectory() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
    // Zero means failure, and a length of MAX_PATH or more means the buffer was too small; both
    // give an empty folder.
    if (length == 0 || length >= MAX_PATH) return {};
    return folder;
}

// The process's end, while this thread's messages are served: nothing on a window thread waits
// blind. A quit request is put back for the application's loop and ends the wait.
void WaitServingMessages(HANDLE process) {
    for (;;) {
        const DWORD woken = ::MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1) return;  // the process ended, or the wait failed
        if (!win::ServePendingMessages()) return;
    }
}

}  // namespace

bool OpenWebAddress(const std::string& address, HWND parent, int show) {
    const std::optional<std::string> shell = weblink::ShellAddress(address);
    if (!shell) {
        common::DebugOutput("not a web address, not opened: " + address);
        return false;
    }
    // ShellExecuteW reports success as a value above 32; smaller values are error codes.
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(parent, nullptr, win::AnsiToWide(*shell).c_str(), nullptr, nullptr, show));
    return result > 32;
}

void OpenUrlInBrowser(const std::string& address) {
    const std::optional<std::string> argument = weblink::QuotedAddress(address);
    if (!argument) {
        common::DebugOutput("not a web address, no browser started: " + address);
        return;
    }
    const std::wstring folder = ProgramFilesDir();
    std::wstring browser = folder.empty() ? std::wstring() : win::AnsiToWide(weblink::BrowserPath(win::WideToAnsi(folder)));
    // GetFileAttributesW serves as the existence check here: INVALID_FILE_ATTRIBUTES means the
    // browser file is not there.
    if (browser.empty() || ::GetFileAttributesW(browser.c_str()) == INVALID_FILE_ATTRIBUTES)
        browser = win::AnsiToWide(weblink::ExplorerPath(win::WideToAnsi(WindowsDirectory())));
    if (browser.empty()) {
        common::DebugOutput("no browser to start: the Windows folder is unknown");
        return;
    }
    // The browser path is quoted so that spaces in the program folder do not split the command
    // line; the argument is appended just as QuotedAddress returned it.
    std::wstring line = L"\"" + browser + L"\" " + win::AnsiToWide(*argument);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    // line.data() gives CreateProcessW the writable buffer it requires for its command line.
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                          nullptr, nullptr, &startup, &info)) {
        common::DebugOutput("the browser did not start: " + win::WideToAnsi(line));
        return;
    }
    // Both handles that CreateProcessW returns are owned here and closed on return; the thread
    // handle has no other use.
    win::UniqueHandle process(info.hProcess);
    win::UniqueHandle thread(info.hThread);
    WaitServingMessages(process.get());
}

void OpenExitLink(const std::string& address) {
    if (weblink::ExitLinkThroughShell(common::GetWindowsVersionCode())) {
        OpenWebAddress(address, nullptr, SW_SHOWNORMAL);
        return;
    }
    OpenUrlInBrowser(address);
}

}  // namespace saver
