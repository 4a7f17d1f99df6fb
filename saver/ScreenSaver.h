#pragma once
// TScreenSaver: turns the screen-saver command line into one of four run modes, prepares the owner
// window for it, tells the owner through events, verifies the password at the end of a full-screen
// run and gives back what it changed in the system when it is destroyed.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace saver {

enum class ConfigBoxStyle { MessageDlg, Panel };

class TScreenSaver {
public:
    using Event = std::function<void()>;

    // `owner` is the form it prepares, `application` the hidden application window, `args` the
    // command-line arguments after the program name.
    TScreenSaver(HWND owner, HWND application, std::vector<std::string> args);
    ~TScreenSaver();
    TScreenSaver(const TScreenSaver&) = delete;
    TScreenSaver& operator=(const TScreenSaver&) = delete;

    bool AutoMaximize = true;
    bool AutoBorderLess = true;
    bool AutoOnTop = true;
    bool AutoMouseHide = true;
    bool PreviewWindow = true;
    bool MainScreenSaver = true;
    bool ConfigurationBox = true;
    ConfigBoxStyle ConfigurationBoxStyle = ConfigBoxStyle::MessageDlg;
    // Panel style: the owner shows its configuration panel alone, as a centred dialog of its size.
    Event ShowConfigurationBoxPanel;
    std::string ConfigurationBoxMessage = "This screen saver has no options that you can set.";
    bool SystemKeysDisabled = true;
    bool PasswordSetting = true;

    Event OnPreviewActive, OnMainSaverActive, OnConfigBoxActive, OnPasswordSet;
    Event OnBeforePreviewActive, OnBeforeMainSaverActive, OnBeforeConfigBoxActive, OnBeforePasswordSet;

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
