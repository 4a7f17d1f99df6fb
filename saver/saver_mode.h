#pragma once
// SaverMode: turns the screen-saver command line into one of four run modes, prepares the owner
// window for it, tells the owner through events, verifies the password at the end of a full-screen
// run and gives back what it changed in the system when it is destroyed.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace saver {

class SaverMode {
public:
    using Event = std::function<void()>;

    // `owner` is the form it prepares, `application` the hidden application window, `args` the
    // command-line arguments after the program name.
    SaverMode(HWND owner, HWND application, std::vector<std::string> args);
    ~SaverMode();
    SaverMode(const SaverMode&) = delete;
    SaverMode& operator=(const SaverMode&) = delete;

    // The owner shows its configuration panel alone, as a centred dialog of its size.
    Event ShowConfigurationBoxPanel;
    // After the panel is up: the owner fills it.
    Event OnConfigBoxActive;

    void Activate();
    void RunPreview();
    void RunMainSaver();
    void RunConfigBox();
    void RunPasswordSet();

    // True when the saver may end.
    bool VerifyPassword();

private:
    static LRESULT CALLBACK SaverWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);
    void HookWindowProc();
    void UnhookWindowProc();
    void HideApplicationWindow();
    static void Fire(const Event& e) {
        if (e) e();
    }

    HWND owner_;
    HWND application_;
    std::vector<std::string> args_;
    bool hooked_ = false;
};

// Asks the message loop to end at its next turn.
void TerminateApplication();

}  // namespace saver
