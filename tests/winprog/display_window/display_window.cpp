/*
 * Shows a picture in a borderless popup window of the picture's exact size and runs a message loop
 * that ends on WM_QUIT or after a set time.
 */
#include "display_window.h"

namespace winprog {

DisplayWindow::DisplayWindow(const wchar_t* title, int left, int top, const gfx::Bitmap32& picture) : display_(picture) {
    constexpr wchar_t kClass[] = L"WinprogDisplayWindow";
    // The window class is registered only the first time; each later DisplayWindow reuses it.
    RegisterClassOnce(kClass, nullptr, nullptr, 0);
    Create(0, kClass, title, WS_POPUP | WS_CLIPCHILDREN, left, top, picture.width(), picture.height(), nullptr);
    ::ShowWindow(hwnd(), SW_SHOW);
    ::UpdateWindow(hwnd());
}

LRESULT DisplayWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            win::PaintScope paint(hwnd());
            display_.Draw(paint.dc(), RECT{0, 0, display_.width(), display_.height()});
            return 0;
        }
        // The DIB covers the whole client area, so the background erase is skipped to avoid
        // drawing it twice.
        case WM_ERASEBKGND:
            return 1;
        case WM_KEYDOWN:
            if (wp == VK_ESCAPE) ::DestroyWindow(hwnd());
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return Window::HandleMessage(msg, wp, lp);
    }
}

int RunMessageLoop(int stopAfterMs) {
    // A thread timer with no window delivers WM_TIMER with a null hwnd and the id SetTimer
    // returned, which is what the loop matches.
    const UINT_PTR stop = stopAfterMs > 0 ? ::SetTimer(nullptr, 0, UINT(stopAfterMs), nullptr) : 0;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (stop && message.message == WM_TIMER && !message.hwnd && message.wParam == stop) {
            ::KillTimer(nullptr, stop);
            return 0;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // After WM_QUIT, wParam holds the code passed to PostQuitMessage.
    return int(message.wParam);
}

}  // namespace winprog
