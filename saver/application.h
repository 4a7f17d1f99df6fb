#pragma once
// The hidden application window: it carries the application title, owns the program's forms (so
// they get no task-bar button of their own) and runs the message loop.

#include <windows.h>

#include <string>

#include "win/window.h"

namespace saver {

class Application final : public win::Window {
public:
    Application();
    void SetTitle(const std::wstring& title);
    std::wstring Title() const;

    // Keyboard navigation (Tab, Enter, Escape, mnemonics) goes to this dialog while it is set.
    void SetDialog(HWND dialog) { dialog_ = dialog; }

    // A close request to the application closes this window instead, so it runs its close handler.
    void SetMainForm(HWND form) { mainForm_ = form; }

    // Runs until the quit request; returns its exit code.
    int Run();

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    HWND dialog_ = nullptr;
    HWND mainForm_ = nullptr;
};

}  // namespace saver
