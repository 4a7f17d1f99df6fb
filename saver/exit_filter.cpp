// The input filter of a running show and the way out of it: which messages end the saver, the
// password check, and the close that waits for a running transition. The stand-alone show's media
// bar is driven from here too, as it appears on the same mouse moves.

#include <windowsx.h>

#include "common/debug_output.h"
#include "saver/main_window.h"
#include "show/exit_rules.h"

namespace saver {

void MainWindow::DeactivateScrSaver(const MSG& msg) {
    const savermode::RunMode& modes = run_.mode;
    if (suspended_ || finished_) return;
    const show::InputClass kind = show::ClassOfMessage(msg.message);
    bool moved = false;
    if (kind == show::InputClass::kMouseMove) {
        // The cursor, not the message: a message may carry stale coordinates.
        POINT p{};
        ::GetCursorPos(&p);
        moved = show::MovedFromOrigin(mouseOrigin_.x, mouseOrigin_.y, p.x, p.y);
        if (modes.StandaloneMode && moved && presPanel_) {
            mouseOrigin_ = p;
            presPanel_->Show();
            ::SetTimer(hwnd(), kPresPanelHideTimer, kPresPanelShowMs, nullptr);
            SetCursorVisible(true);
        }
    } else if (modes.StandaloneMode && msg.message == WM_LBUTTONDOWN) {
        POINT p{};
        ::GetCursorPos(&p);
        if (!(presPanel_ && presPanel_->Visible() && presPanel_->Contains(p)))
            PresentationActionRun(PresentationAction::Next);
    }
    show::ExitDecision decision = show::DecideExit(msg.message, msg.wParam, moved, run_.exits);
    if (decision.showCursor) SetCursorVisible(true);
    if (F2SetsWallpaper(msg, decision.exit)) decision.exit = false;
    if (decision.exit) {
        endInputQueued_ = msg.time;
        endInputTaken_ = ::GetTickCount();
    }
    FinishScreenSaver(decision.exit);
}

void MainWindow::FinishScreenSaver(bool close) {
    if (finished_) return;
    const bool transitionRunning = slideshow_ && slideshow_->TransitionRunning();
    if (close && !transitionRunning) {
        Suspend();
        if (screenSaver_ && !screenSaver_->VerifyPassword()) close = false;
        Resume();
    }
    if (!close) return;
    if (!transitionRunning) {
        // Past the password check the user sees the end at once, not when the close handler has
        // had its turn behind the messages already queued (a drift frame's blit, a paint).
        HideShowWindows();
        try {
            StopMedia();
        } catch (...) {
            common::TraceCaughtException("closing the show");  // the close handler stops them again
        }
        // Posted, so the message that ended the show is dispatched before the window goes.
        ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);
        return;
    }
    try {
        StopMedia();
    } catch (...) {
        common::TraceCaughtException("closing the show");
        return;  // the next qualifying message tries again
    }
    // The transition stops at its next frame without its final picture; its end calls back here.
    slideshow_->RequestClose();
}

void MainWindow::PresentationActionRun(PresentationAction action) {
    if (!slideshow_) return;
    switch (action) {
        case PresentationAction::Play: slideshow_->Play(); break;
        case PresentationAction::Pause: slideshow_->Pause(); break;
        case PresentationAction::Back: slideshow_->Back(); break;
        case PresentationAction::Next: slideshow_->Next(); break;
        case PresentationAction::Close:
            finished_ = true;
            ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);
            break;
    }
    if (presPanel_) presPanel_->SetPlaying(slideshow_->Playing());
}

void MainWindow::PresPanelHideTimerTimer() {
    ::KillTimer(hwnd(), kPresPanelHideTimer);
    if (!presPanel_) return;
    POINT p{};
    ::GetCursorPos(&p);
    if (presPanel_->Contains(p)) return;  // the next mouse move shows it for another while
    presPanel_->Hide();
    SetCursorVisible(false);
}

}  // namespace saver
