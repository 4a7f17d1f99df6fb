// Program entry of the screen saver: the main window decides the mode while it is created; the
// configuration windows follow when the run is not a slideshow; then the message loop runs.

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <memory>

#include "saver/application.h"
#include "saver/globals.h"
#include "saver/saverabout.h"
#include "saver/saverpaly.h"
#include "saver/savermain.h"
#include "win/strings.h"

namespace {

std::vector<std::string> CommandLineArguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!argv) return args;
    for (int i = 1; i < count; ++i) args.push_back(win::WideToAnsi(argv[i]));
    ::LocalFree(argv);
    return args;
}

std::filesystem::path ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);

    saver::Application application;
    application.SetTitle(L"Screen Saver");
    std::unique_ptr<saver::TSSWindow> form;
    try {
        form = std::make_unique<saver::TSSWindow>(application, CommandLineArguments(), ProgramPath());
        application.SetMainForm(form->hwnd());
        form->FormCreate();
    } catch (...) {
        // A failure while the main window is created ends nothing by itself; the loop still runs.
    }
    std::unique_ptr<saver::TAboutWindow> about;
    std::unique_ptr<saver::TPlaylistWindow> playlist;
    if (!saver::Modes().MainSaverMode) {
        about = std::make_unique<saver::TAboutWindow>();
        playlist = std::make_unique<saver::TPlaylistWindow>();
        if (form) form->SetDialogs(about.get(), playlist.get());
    }
    if (form && form->hwnd() && !saver::Modes().PreviewMode) ::ShowWindow(form->hwnd(), SW_SHOW);
    if (form && form->hwnd() && saver::Modes().PreviewMode) ::ShowWindow(form->hwnd(), SW_SHOWNA);
    return application.Run();
}
