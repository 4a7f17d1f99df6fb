#pragma once
// A small real window with one control of each common kind, for proving the Wine test harness:
// the tests find it, read its controls, see its colour, click it and close it.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace hello {

// What the window paints its free client area with; tests look for these exact colours.
constexpr COLORREF kIdleColour = RGB(32, 160, 96);
constexpr COLORREF kClickedColour = RGB(200, 60, 40);

// Exit codes: closed normally, or left with the Escape key.
constexpr int kExitClosed = 0;
constexpr int kExitEscape = 7;

enum ControlId : int {
    kPressButton = 101,
    kOptionCheck,
    kClickLabel,
    kOddLabel,
    kFruitList,
    kNumberCombo,
    kFileList,
    kPageTabs,
    kLevelTrack,
    kCountEdit,
    kCountUpDown,
};

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;

class HelloWindow {
public:
    HelloWindow() = default;
    HelloWindow(const HelloWindow&) = delete;
    HelloWindow& operator=(const HelloWindow&) = delete;

    bool Create(HINSTANCE instance);
    HWND Handle() const { return window_; }
    // Destroys the window; the message loop then ends with `exitCode`.
    void CloseWith(int exitCode);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void FillControls();
    void OnPress();

    HWND window_ = nullptr;
    UniqueBrush idleBrush_{CreateSolidBrush(kIdleColour)};
    UniqueBrush clickedBrush_{CreateSolidBrush(kClickedColour)};
    int clicks_ = 0;
    int exitCode_ = kExitClosed;
};

}  // namespace hello
