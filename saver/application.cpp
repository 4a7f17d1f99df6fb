/*
 * A hidden top-level popup of zero size that carries the title, passes close requests to the main
 * form and runs the message loop with dialog keyboard handling.
 */
#include "saver/application.h"

#include "win/dialog.h"

namespace saver {

Application::Application() {
    static constexpr wchar_t kClass[] = L"SaverApplication";
    RegisterClassOnce(kClass, nullptr);
    Create(0, kClass, L"Screen Saver", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr);
}

void Application::SetTitle(const std::wstring& title) { ::SetWindowTextW(hwnd(), title.c_str()); }

std::wstring Application::Title() const { return win::WindowText(hwnd()); }

LRESULT Application::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Posted rather than sent, and 0 is returned, so the default close handling never destroys the
    // application window itself.
    if (msg == WM_CLOSE && mainForm_ && ::IsWindow(mainForm_)) {
        ::PostMessageW(mainForm_, WM_CLOSE, 0, 0);
        return 0;
    }
    return Window::HandleMessage(msg, wp, lp);
}

int Application::Run() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // A message used by the dialog for Tab, Enter, Escape or mnemonics is not translated or
        // dispatched again.
        if (dialog_ && ::IsWindow(dialog_) && ::IsDialogMessageW(dialog_, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The WM_QUIT wParam, which is the code given to PostQuitMessage.
    return int(msg.wParam);
}

}  // namespace saver
