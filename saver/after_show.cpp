// What reaches outside the show as it runs and ends: F2 turning the picture on screen into the
// desktop wallpaper, the exit link and the exit banner.

#include "common/debug_output.h"
#include "saver/application.h"
#include "saver/exit_banner_window.h"
#include "saver/main_window.h"
#include "saver/wallpaper.h"
#include "saver/weblinks.h"
#include "show/exit_banner.h"
#include "show/exit_rules.h"
#include "win/strings.h"

namespace saver {

bool MainWindow::F2SetsWallpaper(const MSG& msg, bool exit) {
    const bool autoRepeat = (msg.lParam & (LPARAM(1) << 30)) != 0;  // the key was already down
    const show::WallpaperKeyDecision d =
        show::WallpaperKey(msg.message, msg.wParam, autoRepeat, exit, run_.package.Trailer.F2Wallpaper != 0);
    if (d.setWallpaper) SetCurrentImageAsWallpaper();
    return exit && !d.exit;
}

void MainWindow::SetCurrentImageAsWallpaper() {
    if (!slideshow_) return;
    const int current = slideshow_->CurrentPicture();
    if (current < 0) return;  // a video is playing
    slideshow_->ShowNotice(L"Setting this picture as wallpaper");
    try {
        SetItemAsWallpaper(programPath_, run_.shown, current, run_.shown.Trailer.Stretch);
    } catch (const std::exception& e) {
        // Reported as any error of the running program is; the show goes on.
        common::TraceCaughtException("wallpaper");
        const bool cursorWasVisible = cursorVisible_;
        Suspend();
        SetCursorVisible(true);
        ::MessageBoxW(hwnd(), win::AnsiToWide(e.what()).c_str(), application_.Title().c_str(), MB_OK | MB_ICONERROR);
        SetCursorVisible(cursorWasVisible);
        ::GetCursorPos(&mouseOrigin_);  // moving to the box's button does not end the show afterwards
        Resume();
    }
}

void MainWindow::OpenExitLink() { saver::OpenExitLink(run_.package.Strings.ExitLink); }

void MainWindow::ShowExitBanner() {
    const savermode::RunMode& modes = run_.mode;
    show::ExitBannerInputs in;
    in.alreadyCreated = exitBannerCreated_;
    in.mainSaver = modes.MainSaverMode;
    in.preview = modes.PreviewMode;
    in.storedSize = run_.package.Trailer.ExitBannerStoredSize;
    in.transitionRunning = slideshow_ && slideshow_->TransitionRunning();
    if (!show::ShouldShowExitBanner(in)) return;
    exitBannerCreated_ = true;
    DisplayExitBanner(programPath_, run_.package, run_.translations);
}

}  // namespace saver
