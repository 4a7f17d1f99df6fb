/*
 * Binds Win32 windows to C++ objects and adds DPI, layout and message-pump helpers. Create passes
 * the object as the creation parameter, and Proc stores it in GWLP_USERDATA at WM_NCCREATE. Proc
 * then routes each later message to the virtual HandleMessage and drops the binding at
 * WM_NCDESTROY.
 */
#include "win/window.h"

#include "handles/handles.h"

namespace win {

Window::~Window() {
    // The binding is cleared before DestroyWindow, so the messages it sends go to DefWindowProcW
    // rather than to an object whose derived part is already destroyed.
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
}

void Window::RegisterClassOnce(const wchar_t* className, HBRUSH background, HICON icon, UINT style) {
    WNDCLASSEXW wc{};
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // A class that is already registered is left unchanged, so a later call with another brush,
    // icon or style has no effect.
    if (::GetClassInfoExW(instance, className, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = &Window::Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = className;
    ::RegisterClassExW(&wc);
}

HWND Window::Create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                    int width, int height, HWND parent) {
    return ::CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, nullptr,
                             ::GetModuleHandleW(nullptr), this);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcW(hwnd_, msg, wp, lp); }

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE, or after the binding is cleared, go to the default
    // procedure.
    if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = self->HandleMessage(msg, wp, lp);
    // The binding is dropped only after HandleMessage, so the object still sees WM_NCDESTROY
    // itself.
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

int ScreenDpi() {
    HDC dc = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(nullptr, dc);
    // Falls back to 96, which is unscaled.
    return dpi > 0 ? dpi : 96;
}

int MonitorDpi(HMONITOR monitor) {
    // Windows 8.1 and later only: looked up, so the program still starts on older systems.
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    const win::UniqueModule shcore(::LoadLibraryW(L"shcore.dll"));
    if (shcore) {
        const auto get = reinterpret_cast<GetDpiForMonitorFn>(
            reinterpret_cast<void*>(::GetProcAddress(shcore.get(), "GetDpiForMonitor")));
        UINT x = 0, y = 0;
        constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
        if (get && SUCCEEDED(get(monitor, kEffectiveDpi, &x, &y)) && x > 0) return int(x);
    }
    return ScreenDpi();
}

// MulDiv rounds the result, so 100 designed pixels at 144 DPI give 150.
int ScalePixels(int designed, int dpi) { return ::MulDiv(designed, dpi, 96); }

void CentreWithClientSize(HWND hwnd, int width, int height) {
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, DWORD(::GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                         DWORD(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    // The rectangle now includes the borders and caption, so w and h are the outer size.
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    ::SetWindowPos(hwnd, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2, (::GetSystemMetrics(SM_CYSCREEN) - h) / 2,
                   w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool ServePendingMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is posted again so that the application's outer loop still ends.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace win
