/*
 * Turns the mode letter on the command line into one of four runs. Activate picks the handler, and
 * each handler reshapes the owner form, the hidden application window or the system state; the
 * owner learns of the configuration box through its two events. A full-screen run marks the saver
 * as running, hides the cursor and subclasses the form so a system screen-saver command is
 * swallowed. VerifyPassword reads a desktop registry value and calls into a system library before
 * the run may end. The destructor unhooks, clears the running flag, shows the cursor and
 * re-enables a disabled Display Properties window.
 */
#include "saver/saver_mode.h"

#include <commctrl.h>

#include "common/savermode/savermode.h"
#include "handles/handles.h"

namespace saver {

namespace {

// The install and the removal must use this same id together with SaverWindowProc, or
// RemoveWindowSubclass finds nothing to remove.
constexpr UINT_PTR kHookId = 1;
// Exact window title passed to FindWindowW; a window under any other title is left alone.
constexpr wchar_t kDisplayProperties[] = L"Display Properties";

// A library from the system folder, never from the program's own folder or the search path.
win::UniqueModule LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    // GetSystemDirectoryW returns 0 on failure and the needed size when the buffer is too small,
    // so either case gives an empty module instead of a truncated path.
    UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::wstring path(folder, n);
    // Adds the separator only when it is missing, for example when the system folder is a drive
    // root.
    if (path.back() != L'\\') path += L'\\';
    path += name;
    return win::UniqueModule(::LoadLibraryW(path.c_str()));
}

// Enabling also brings the window to the front, so the user returns to it once the box closes.
void EnableDisplayProperties(bool enable) {
    if (HWND dp = ::FindWindowW(nullptr, kDisplayProperties)) {
        ::EnableWindow(dp, enable);
        if (enable) ::SetForegroundWindow(dp);
    }
}

}  // namespace

// Only posts WM_QUIT to this thread's queue, so the caller's remaining code still runs before the
// loop ends.
void TerminateApplication() { ::PostQuitMessage(0); }

SaverMode::SaverMode(HWND owner, HWND application, std::vector<std::string> args)
    : owner_(owner), application_(application), args_(std::move(args)) {}

// Every mode reaches these steps, including modes that never set the running flag or hid the
// cursor.
SaverMode::~SaverMode() {
    UnhookWindowProc();
    // Only the letter C disabled Display Properties in RunConfigBox, so only that letter enables
    // it again here.
    if (savermode::ModeLetter(args_) == "C") EnableDisplayProperties(true);
    ::SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, 0, nullptr, 0);
    ::ShowCursor(TRUE);
}

void SaverMode::Activate() {
    // The handlers return here; the owner learns the outcome through its events and flags.
    switch (savermode::ModeFor(savermode::ModeLetter(args_))) {
        case savermode::Mode::Preview: return RunPreview();
        case savermode::Mode::MainSaver: return RunMainSaver();
        case savermode::Mode::PasswordSet: return RunPasswordSet();
        case savermode::Mode::ConfigBox: return RunConfigBox();
    }
}

// A hidden topmost tool window stays off the task bar and out of Alt+Tab.
void SaverMode::HideApplicationWindow() {
    ::ShowWindow(application_, SW_HIDE);
    ::SetWindowLongPtrW(application_, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(application_, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
}

void SaverMode::RunPreview() {
    HideApplicationWindow();
    // The handle must be a separate second argument; "/p:1234" leaves the form unparented.
    if (std::optional<int32_t> handle = savermode::PreviewParent(args_)) {
        // The number from the command line becomes a handle, and IsWindow then rejects a stale or
        // bogus value, which leaves the form unparented.
        HWND parent = reinterpret_cast<HWND>(static_cast<intptr_t>(*handle));
        // The form takes the host's styles plus WS_CHILD and WS_DISABLED, so it is embedded as a
        // child that takes no input; SWP_FRAMECHANGED applies the new styles.
        if (::IsWindow(parent)) {
            ::SetWindowLongPtrW(owner_, GWL_STYLE, ::GetWindowLongPtrW(parent, GWL_STYLE) | WS_CHILD | WS_DISABLED);
            ::SetWindowLongPtrW(owner_, GWL_EXSTYLE, ::GetWindowLongPtrW(parent, GWL_EXSTYLE));
            ::SetParent(owner_, parent);
            // The form's contents follow its client area, so scaling them down is the resize itself.
            ::SetWindowPos(owner_, nullptr, 0, 0, 152, 112, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
    }
}

void SaverMode::RunMainSaver() {
    HideApplicationWindow();
    ::SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, 1, nullptr, 0);
    ::ShowCursor(FALSE);
    LONG_PTR style = ::GetWindowLongPtrW(owner_, GWL_STYLE);
    // With every frame style stripped, the window rectangle equals the client area, so the later
    // SetWindowPos makes the client exactly the screen size.
    style &= ~(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME);
    ::SetWindowLongPtrW(owner_, GWL_STYLE, style | WS_POPUP);
    ::SetWindowLongPtrW(owner_, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(owner_, GWL_EXSTYLE) &
                            ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    // Maximised on the primary monitor; without a border that is the whole screen.
    ::SetWindowPos(owner_, nullptr, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::SetWindowPos(owner_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The subclass goes on last, after the form is sized and topmost.
    HookWindowProc();
}

void SaverMode::RunConfigBox() {
    // The panel must exist before the owner is told to fill it, which happens in the event at the
    // end.
    if (ShowConfigurationBoxPanel) ShowConfigurationBoxPanel();
    // Display Properties stays disabled while the box is open; the destructor enables it again.
    if (savermode::ModeLetter(args_) == "C") {
        if (HWND dp = ::FindWindowW(nullptr, kDisplayProperties)) {
            ::EnableWindow(dp, FALSE);
            ::SetForegroundWindow(dp);
        }
    }
    Fire(OnConfigBoxActive);
}

void SaverMode::RunPasswordSet() {
    HideApplicationWindow();
    ::ShowWindow(owner_, SW_MINIMIZE);
    // The number from the command line becomes the owner of the system's password dialog.
    HWND owner = reinterpret_cast<HWND>(static_cast<intptr_t>(savermode::PasswordOwner(args_)));
    // Present only on the old consumer systems; elsewhere there is nothing to change here.
    if (win::UniqueModule mpr = LoadSystemLibrary(L"MPR.DLL")) {
        using ChangePassword = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
        // If the library or the export is missing, no dialog appears, but the run still ends.
        if (auto change = reinterpret_cast<ChangePassword>(
                reinterpret_cast<void*>(::GetProcAddress(mpr.get(), "PwdChangePasswordA"))))
            change("SCRSAVE", owner, 0, 0);
    }
    TerminateApplication();
}

// The cursor is shown before any check so that a dialog can be used; it is hidden again only when
// verification fails and the show goes on.
bool SaverMode::VerifyPassword() {
    // Taken before any other step; the window in front at that moment parents the verification
    // dialog.
    HWND foreground = ::GetForegroundWindow();
    ::ShowCursor(TRUE);
    // Only a run started with the letter S asks for a password; every other run may end at once.
    if (savermode::ModeLetter(args_) != "S") return true;

    bool result = true;
    HKEY raw = nullptr;
    // A missing key, a missing value, a type other than REG_DWORD or a value of 0 all mean no
    // password is needed.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &raw) != ERROR_SUCCESS) return true;
    win::UniqueRegKey desktop(raw);
    DWORD type = 0, value = 0, size = sizeof value;
    if (::RegQueryValueExW(desktop.get(), L"ScreenSaveUsePassword", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                           &size) != ERROR_SUCCESS ||
        type != REG_DWORD || value == 0)
        return true;
    // If PASSWORD.CPL or its export is missing, result stays true and the saver ends without
    // asking.
    if (win::UniqueModule cpl = LoadSystemLibrary(L"PASSWORD.CPL")) {
        using Verify = BOOL(WINAPI*)(HWND);
        if (auto verify = reinterpret_cast<Verify>(
                reinterpret_cast<void*>(::GetProcAddress(cpl.get(), "VerifyScreenSavePwd")))) {
            if (!verify(foreground)) {
                result = false;
                ::ShowCursor(FALSE);
            }
        }
    }
    return result;
}

void SaverMode::HookWindowProc() {
    // This guard stops a second call from stacking another subclass. hooked_ holds the result of
    // SetWindowSubclass, so a failed install is never removed later.
    if (!owner_ || hooked_) return;
    hooked_ = ::SetWindowSubclass(owner_, &SaverMode::SaverWindowProc, kHookId, reinterpret_cast<DWORD_PTR>(this));
}

void SaverMode::UnhookWindowProc() {
    if (!hooked_) return;
    ::RemoveWindowSubclass(owner_, &SaverMode::SaverWindowProc, kHookId);
    hooked_ = false;
}

LRESULT CALLBACK SaverMode::SaverWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    // The system must not start another screen saver over this one.
    if (msg == WM_SYSCOMMAND && wp == SC_SCREENSAVE) return 0;
    // Every other message reaches the form's own procedure unchanged.
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace saver
