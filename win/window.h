#pragma once
// A window bound to a C++ object: the object travels in CREATESTRUCT's lpCreateParams, is stored
// in GWLP_USERDATA at WM_NCCREATE, and every later message reaches its HandleMessage.

#include <windows.h>

namespace win {

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd() const { return hwnd_; }

protected:
    // Registers `className` once per process with this binding's window procedure.
    static void RegisterClassOnce(const wchar_t* className, HBRUSH background, HICON icon = nullptr,
                                  UINT style = CS_HREDRAW | CS_VREDRAW);

    HWND Create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                int width, int height, HWND parent);

    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
};

// Screen pixels per logical inch over 96: designed pixel layouts are multiplied by it.
int ScreenDpi();
// The same of one monitor (its own when the system has per-monitor DPI, else the screen's).
int MonitorDpi(HMONITOR monitor);
int ScalePixels(int designed, int dpi);

// Gives a window a client area of width x height screen pixels (its frame added by its current
// styles) and centres it on the primary screen.
void CentreWithClientSize(HWND hwnd, int width, int height);

// Dispatches every message waiting for this thread. A quit request is put back for the
// application's own loop and ends the round: false then, true otherwise.
bool ServePendingMessages();

}  // namespace win
