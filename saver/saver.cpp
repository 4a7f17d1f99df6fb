// Program entry of the screen saver: the main window decides the mode while it is created; the
// configuration windows follow when the run is not a slideshow; then the message loop runs.

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <stdexcept>

#include "common/debug_output.h"
#include "saver/application.h"
#include "saver/about_window.h"
#include "saver/playlist_window.h"
#include "saver/main_window.h"
#include "win/strings.h"

namespace {

constexpr int kStartFailed = 1;

std::vector<std::string> CommandLineArguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!argv) return args;
    for (int i = 1; i < count; ++i) args.push_back(win::WideToAnsi(argv[i]));
    ::LocalFree(argv);
    return args;
}

common::FilePath ProgramPath() {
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
    std::unique_ptr<saver::MainWindow> form;
    try {
        form = std::make_unique<saver::MainWindow>(application, CommandLineArguments(), ProgramPath());
        if (!form->hwnd()) throw std::runtime_error("the main window cannot be created");
        application.SetMainForm(form->hwnd());
        form->FormCreate();
    } catch (...) {
        // Nothing would ever end the message loop without the main window: the process ends here.
        common::TraceCaughtException("saver start");
        return kStartFailed;
    }
    std::unique_ptr<saver::AboutWindow> about;
    std::unique_ptr<saver::PlaylistWindow> playlist;
    const savermode::RunMode mode = form->Mode();
    if (!mode.MainSaverMode) {
        about = std::make_unique<saver::AboutWindow>();
        playlist = std::make_unique<saver::PlaylistWindow>();
        form->SetDialogs(about.get(), playlist.get());
    }
    ::ShowWindow(form->hwnd(), mode.PreviewMode ? SW_SHOWNA : SW_SHOW);
    return application.Run();
}
