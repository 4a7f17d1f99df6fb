/*
 * Reads the run mode from the command-line arguments and prepares the owner window for it.
 * Activate picks one of four Run methods, and each fires its Before event, changes windows only
 * when its option flag is set, then fires its after event. The main-saver run also subclasses the
 * owner so the system's own screen-saver command is swallowed. The destructor removes that
 * subclass and undoes the system changes: it re-enables Display Properties in "C" mode, clears the
 * saver-running flag and shows the cursor. The configuration path that uses the message box, and
 * the password path when PasswordSetting is set, end the program by posting quit.
 */
#include "saver/ScreenSaver.h"

#include <commctrl.h>

#include "common/savermode/savermode.h"
#include "win/dialog.h"
#include "win/handles.h"
#include "win/strings.h"

namespace saver {

namespace {

// Id for SetWindowSubclass; RemoveWindowSubclass must pass the same id and procedure to find the
// subclass again.
constexpr UINT_PTR kHookId = 1;
// FindWindowW matches this title exactly, so only a top-level window with precisely this caption
// is disabled or re-enabled.
constexpr wchar_t kDisplayProperties[] = L"Display Properties";

// A library from the system folder, never from the program's own folder or the search path.
win::UniqueModule LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    // GetSystemDirectoryW returns the length without the terminator, or the size it needs when the
    // buffer is too small, so 0 and anything from MAX_PATH up both mean there is no usable folder.
    UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::wstring path(folder, n);
    // Adds the separator only when the folder does not already end with one.
    if (path.back() != L'\\') path += L'\\';
    path += name;
    // A failed load gives a null handle, so callers' `if (module)` tests are false and they skip
    // the call.
    return win::UniqueModule(::LoadLibraryW(path.c_str()));
}

// Does nothing when no window has that title; enabling also brings it forward so focus goes back
// to it.
void EnableDisplayProperties(bool enable) {
    if (HWND dp = ::FindWindowW(nullptr, kDisplayProperties)) {
        ::EnableWindow(dp, enable);
        if (enable) ::SetForegroundWindow(dp);
    }
}

}  // namespace

// GetMessageW returns 0 on the next loop turn, and Application::Run returns this 0 from the
// WM_QUIT wParam.
void TerminateApplication() { ::PostQuitMessage(0); }

TScreenSaver::TScreenSaver(HWND owner, HWND application, std::vector<std::string> args)
    : owner_(owner), application_(application), args_(std::move(args)) {}

TScreenSaver::~TScreenSaver() {
    // Removed first, so the owner window no longer calls into this object once it is gone.
    UnhookWindowProc();
    // "C" is the mode in which RunConfigBox disables the Display Properties window.
    if (savermode::ModeLetter(args_) == "C") EnableDisplayProperties(true);
    // Clears the running flag that RunMainSaver set with 1.
    if (SystemKeysDisabled) ::SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, 0, nullptr, 0);
    // Balances the ShowCursor(FALSE) in RunMainSaver; the system keeps a display counter, so the
    // calls have to pair up.
    if (AutoMouseHide) ::ShowCursor(TRUE);
}

void TScreenSaver::Activate() {
    // The switch has no default, so a mode outside these four cases does nothing.
    switch (savermode::ModeFor(savermode::ModeLetter(args_))) {
        case savermode::Mode::Preview: return RunPreview();
        case savermode::Mode::MainSaver: return RunMainSaver();
        case savermode::Mode::PasswordSet: return RunPasswordSet();
        case savermode::Mode::ConfigBox: return RunConfigBox();
    }
}

// Tool-window style keeps the application window off the task bar, and topmost keeps it above
// normal windows.
void TScreenSaver::HideApplicationWindow() {
    ::ShowWindow(application_, SW_HIDE);
    ::SetWindowLongPtrW(application_, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(application_, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
}

void TScreenSaver::RunPreview() {
    // The Before event fires even when PreviewWindow is off, and OnPreviewActive fires in every
    // case.
    Fire(OnBeforePreviewActive);
    if (PreviewWindow) {
        HideApplicationWindow();
        // The handle must be a separate second argument; "/p:1234" leaves the form unparented.
        if (std::optional<int32_t> handle = savermode::PreviewParent(args_)) {
            // The handle arrives as a 32-bit integer and is sign-extended through intptr_t to
            // pointer width.
            HWND parent = reinterpret_cast<HWND>(static_cast<intptr_t>(*handle));
            // A stale or bogus handle leaves the owner as it was instead of reparenting it.
            if (::IsWindow(parent)) {
                ::SetWindowLongPtrW(owner_, GWL_STYLE, ::GetWindowLongPtrW(parent, GWL_STYLE) | WS_CHILD | WS_DISABLED);
                ::SetWindowLongPtrW(owner_, GWL_EXSTYLE, ::GetWindowLongPtrW(parent, GWL_EXSTYLE));
                ::SetParent(owner_, parent);
                // The form's contents follow its client area, so scaling them down is the resize itself.
                ::SetWindowPos(owner_, nullptr, 0, 0, 152, 112, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            }
        }
    }
    Fire(OnPreviewActive);
}

void TScreenSaver::RunMainSaver() {
    // The order is hide the application, block system keys, hide the cursor, strip the frame,
    // size, then put on top, because sizing relies on the frame already being gone.
    Fire(OnBeforeMainSaverActive);
    if (MainScreenSaver) {
        HideApplicationWindow();
        // 1 tells the system a saver is running; the destructor sends 0 when SystemKeysDisabled is
        // set.
        if (SystemKeysDisabled) ::SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, 1, nullptr, 0);
        if (AutoMouseHide) ::ShowCursor(FALSE);
        if (AutoBorderLess) {
            LONG_PTR style = ::GetWindowLongPtrW(owner_, GWL_STYLE);
            // Clears every caption and frame bit and adds WS_POPUP, so the whole window is client
            // area.
            style &= ~(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME);
            ::SetWindowLongPtrW(owner_, GWL_STYLE, style | WS_POPUP);
            ::SetWindowLongPtrW(owner_, GWL_EXSTYLE,
                                ::GetWindowLongPtrW(owner_, GWL_EXSTYLE) & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE |
                                                                             WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        }
        if (AutoMaximize) {
            // Maximised on the primary monitor; without a border that is the whole screen.
            ::SetWindowPos(owner_, nullptr, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        // With NOMOVE and NOSIZE this changes only the z-order.
        if (AutoOnTop) ::SetWindowPos(owner_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Hooked even when MainScreenSaver is off, so the system's screen-saver command is swallowed
    // in every main-saver run.
    HookWindowProc();
    Fire(OnMainSaverActive);
}

void TScreenSaver::RunConfigBox() {
    Fire(OnBeforeConfigBoxActive);
    // Computed once because both branches and the re-enable step test it.
    const bool fromDisplayProperties = savermode::ModeLetter(args_) == "C";
    if (ConfigurationBox) {
        // The panel path needs both the Panel style and a callback; Panel without a callback falls
        // through to the message box.
        if (ConfigurationBoxStyle == ConfigBoxStyle::Panel && ShowConfigurationBoxPanel) {
            ShowConfigurationBoxPanel();
            // Display Properties stays disabled and in front while the panel is up; the destructor
            // re-enables it.
            if (HWND dp = fromDisplayProperties ? ::FindWindowW(nullptr, kDisplayProperties) : nullptr) {
                ::EnableWindow(dp, FALSE);
                ::SetForegroundWindow(dp);
            }
        } else {
            // Disabled so the user cannot work in Display Properties while the message box is
            // open.
            if (fromDisplayProperties) EnableDisplayProperties(false);
            ::ShowWindow(owner_, SW_RESTORE);
            // Restored, then moved left by its own width plus 100; for example, a 300-pixel form
            // with left 40 goes to x = -400, out of sight while the box owns it.
            RECT r{};
            ::GetWindowRect(owner_, &r);
            ::SetWindowPos(owner_, nullptr, -(r.right - r.left) - 100, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            ::MessageBoxW(owner_, win::AnsiToWide(ConfigurationBoxMessage).c_str(),
                          win::WindowText(application_).c_str(), MB_OK | MB_ICONINFORMATION);
            Fire(OnConfigBoxActive);
            if (fromDisplayProperties) EnableDisplayProperties(true);
            // The return skips the Fire below, so OnConfigBoxActive fires once on this path too.
            TerminateApplication();
            return;
        }
    }
    // Reached when ConfigurationBox is off or after the panel path; the program keeps running.
    Fire(OnConfigBoxActive);
}

void TScreenSaver::RunPasswordSet() {
    Fire(OnBeforePasswordSet);
    if (PasswordSetting) {
        HideApplicationWindow();
        ::ShowWindow(owner_, SW_MINIMIZE);
        // PasswordOwner gives an integer handle, sign-extended to pointer width like the preview
        // parent.
        HWND owner = reinterpret_cast<HWND>(static_cast<intptr_t>(savermode::PasswordOwner(args_)));
        // Present only on the old consumer systems; elsewhere there is nothing to change here.
        if (win::UniqueModule mpr = LoadSystemLibrary(L"MPR.DLL")) {
            using ChangePassword = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
            // A missing export gives null and skips the call; the cast through void* turns the
            // FARPROC into the typed pointer.
            if (auto change = reinterpret_cast<ChangePassword>(
                    reinterpret_cast<void*>(::GetProcAddress(mpr.get(), "PwdChangePasswordA"))))
                change("SCRSAVE", owner, 0, 0);
        }
    }
    Fire(OnPasswordSet);
    // Without PasswordSetting the program is left running after the event.
    if (PasswordSetting) TerminateApplication();
}

bool TScreenSaver::VerifyPassword() {
    // Taken before anything changes, and used as the owner of the password prompt.
    HWND foreground = ::GetForegroundWindow();
    // Shown so the prompt can be used; it is hidden again only when verification fails.
    if (AutoMouseHide) ::ShowCursor(TRUE);
    // Only the full-screen "S" run checks a password; other modes may end at once, with the cursor
    // left shown.
    if (savermode::ModeLetter(args_) != "S") return true;

    bool result = true;
    HKEY raw = nullptr;
    // A missing key, a failed read, a non-DWORD value or a zero value each mean no password, so
    // the saver may end.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &raw) != ERROR_SUCCESS) return true;
    win::UniqueRegKey desktop(raw);
    DWORD type = 0, value = 0, size = sizeof value;
    if (::RegQueryValueExW(desktop.get(), L"ScreenSaveUsePassword", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                           &size) != ERROR_SUCCESS ||
        type != REG_DWORD || value == 0)
        return true;
    // A missing library or export leaves result true, so the saver ends without a check.
    if (win::UniqueModule cpl = LoadSystemLibrary(L"PASSWORD.CPL")) {
        using Verify = BOOL(WINAPI*)(HWND);
        if (auto verify = reinterpret_cast<Verify>(
                reinterpret_cast<void*>(::GetProcAddress(cpl.get(), "VerifyScreenSavePwd")))) {
            // FALSE keeps the saver running and hides the cursor again for the resumed show.
            if (!verify(foreground)) {
                result = false;
                if (AutoMouseHide) ::ShowCursor(FALSE);
            }
        }
    }
    return result;
}

void TScreenSaver::HookWindowProc() {
    // Skips when there is no owner or it is already hooked, so a second main-saver run does not
    // stack subclasses.
    if (!owner_ || hooked_) return;
    // hooked_ takes SetWindowSubclass's result, so a failed hook is never removed.
    hooked_ = ::SetWindowSubclass(owner_, &TScreenSaver::SaverWindowProc, kHookId, reinterpret_cast<DWORD_PTR>(this));
}

void TScreenSaver::UnhookWindowProc() {
    if (!hooked_) return;
    ::RemoveWindowSubclass(owner_, &TScreenSaver::SaverWindowProc, kHookId);
    hooked_ = false;
}

LRESULT CALLBACK TScreenSaver::SaverWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    // The system must not start another screen saver over this one.
    if (msg == WM_SYSCOMMAND && wp == SC_SCREENSAVE) return 0;
    // Every other message goes on to the owner's own window procedure.
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace saver
