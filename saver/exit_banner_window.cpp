/*
 * Extracts the package's exit-banner picture to the temporary folder, decodes it and shows it in a
 * topmost popup whose DIB section holds the composed picture with a system close glyph painted
 * into its corner. ShowModal pumps messages until closed_ is set: by a click on the close
 * rectangle, by a click elsewhere (which first opens the link if there is one), by Escape, by
 * WM_CLOSE or by destruction. It then drops the tooltip and destroys the window. A tooltip over
 * the close rectangle carries the translated hint.
 */
#include "saver/exit_banner_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include "common/debug_output.h"
#include "common/language.h"
#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/package/temp_folder.h"
#include "common/package/temp_names.h"
#include "gfx/codec/decode.h"
#include "saver/weblinks.h"
#include "show/exit_banner.h"
#include "win/strings.h"

namespace saver {

namespace {

// The class name the window is known by to the system and the tools.
constexpr wchar_t kClassName[] = L"TExitWindow";

}  // namespace

void DisplayExitBanner(const common::FilePath& programPath, const package::Package& p,
                       const common::LanguageTable& translations) {
    // Failures in extraction, decoding or window creation all end here, so the caller gets no
    // banner and no exception.
    try {
        // The extracted file stays in the temporary folder, as the other extracted sections do.
        const common::FilePath file = package::TempFilePath(
            package::GetTempFolder(), package::ExitBannerFileName(package::SanitizeExt(p.Trailer.ExitBannerExt)));
        package::ExtractPackageData(programPath, file, package::SectionEntry(p, package::Section::ExitBanner));
        gfx::codec::DecodeResult picture = gfx::codec::DecodePictureFile(file);
        // A picture that cannot be decoded is logged with its error text, and no window is made.
        if (!picture) {
            common::DebugOutput("exit banner: " + picture.error());
            return;
        }
        // The window lives only as long as the modal loop; it is destroyed when ShowModal returns.
        ExitBannerWindow window(picture.value().bitmap, p.Strings.ExitBannerLink, translations.Translate("Close"));
        window.ShowModal();
    } catch (...) {
        common::TraceCaughtException("exit banner");
    }
}

ExitBannerWindow::ExitBannerWindow(const gfx::Bitmap32& picture, std::string link, const std::string& closeHint)
    : link_(std::move(link)) {
    surface_.Assign(show::ComposeExitBanner(picture));
    // An empty surface means nothing to show, so construction throws, and DisplayExitBanner traces
    // it.
    if (surface_.empty()) throw std::runtime_error("no bitmap for the exit banner");
    // One rectangle serves drawing, the tooltip and hit testing, so all three agree; it depends on
    // the surface width and the screen DPI.
    close_ = show::CloseImageRect(surface_.width(), win::ScreenDpi());
    {
        // The close image is part of the picture the window shows.
        win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
        // The surface bitmap is selected into a memory DC so that DrawFrameControl paints straight
        // into its pixels; GdiFlush pushes the drawing into the bits before the selection is
        // undone.
        win::SelectedObject selected(dc.get(), surface_.get());
        RECT r{close_.left, close_.top, close_.right, close_.bottom};
        ::DrawFrameControl(dc.get(), &r, DFC_CAPTION, DFCS_CAPTIONCLOSE);
        ::GdiFlush();
    }
    RegisterClassOnce(kClassName, nullptr, nullptr, 0);
    const gfx::Rect at = show::BannerPlacement(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                                               surface_.width(), surface_.height());
    // WS_EX_TOOLWINDOW keeps the banner off the taskbar, and WS_EX_TOPMOST keeps it above other
    // windows.
    if (!Create(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"Exit Banner", WS_POPUP, at.left, at.top, at.width(),
                at.height(), nullptr))
        throw std::runtime_error("the exit banner window was not created");
    // The hint is added after Create, because the tooltip needs the banner's handle as its owner
    // and tool window.
    AddCloseHint(closeHint);
}

void ExitBannerWindow::AddCloseHint(const std::string& closeHint) {
    hint_.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr));
    if (!hint_) return;  // the banner works without its hint
    std::wstring text = win::AnsiToWide(closeHint);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_SUBCLASS lets the tooltip watch the banner's mouse messages itself, so HandleMessage
    // relays nothing.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = hwnd();
    tool.uId = 1;
    tool.rect = {close_.left, close_.top, close_.right, close_.bottom};
    tool.lpszText = text.data();
    ::SendMessageW(hint_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ExitBannerWindow::ShowModal() {
    ::ShowWindow(hwnd(), SW_SHOW);
    ::SetForegroundWindow(hwnd());
    ::UpdateWindow(hwnd());
    MSG msg{};
    while (!closed_) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // GetMessage returns 0 for WM_QUIT and -1 on error; either case ends the banner's loop.
        if (got <= 0) {
            // A quit request ends the banner; the application's own loop sees it again.
            if (got == 0) ::PostQuitMessage(int(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The tooltip goes first; the banner is destroyed only if its handle is still there.
    hint_.reset();
    if (hwnd()) ::DestroyWindow(hwnd());
}

bool ExitBannerWindow::OverClose(POINT client) const { return close_.contains(client.x, client.y); }

void ExitBannerWindow::CloseClick() { closed_ = true; }

// Any click off the close image counts as a click on the picture: it opens the link when one is
// set, and it closes the banner either way.
void ExitBannerWindow::imgBannerClick() {
    if (!link_.empty()) OpenWebAddress(link_, hwnd(), SW_SHOWNORMAL);
    closed_ = true;
}

LRESULT ExitBannerWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            win::PaintScope paint(hwnd());
            surface_.Blit(paint.dc(), paint.area());
            return 0;
        }
        case WM_ERASEBKGND:
            // Returning 1 reports the background as erased; WM_PAINT covers every pixel from the
            // surface, so the window does not flicker.
            return 1;
        case WM_SETCURSOR: {
            // Non-client areas keep the default cursor handling.
            if (LOWORD(lp) != HTCLIENT) break;
            POINT p{};
            ::GetCursorPos(&p);
            ::ScreenToClient(hwnd(), &p);
            // The hand cursor shows over the close image, and over the whole picture when a link
            // is set.
            const bool hand = OverClose(p) || !link_.empty();
            ::SetCursor(::LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
            return TRUE;
        }
        case WM_LBUTTONDOWN:
            // Capture makes the button-up arrive even if the cursor has left the banner.
            pressed_ = true;
            ::SetCapture(hwnd());
            return 0;
        case WM_LBUTTONUP: {
            // A button-up that follows no press in this window, such as one begun elsewhere, does
            // nothing.
            if (!pressed_) return 0;
            pressed_ = false;
            ::ReleaseCapture();
            const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            RECT client{};
            ::GetClientRect(hwnd(), &client);
            // For example, pressing on the picture and releasing off the window neither closes the
            // banner nor opens the link.
            if (!::PtInRect(&client, p)) return 0;  // released outside: no click
            if (OverClose(p)) CloseClick();
            else imgBannerClick();
            return 0;
        }
        case WM_KEYDOWN:
            if (wp == VK_ESCAPE) CloseClick();
            return 0;
        case WM_CLOSE:
            CloseClick();
            return 0;
        case WM_DESTROY:
            // A window destroyed by some other means still ends the modal loop.
            closed_ = true;
            return 0;
        default:
            break;
    }
    return Window::HandleMessage(msg, wp, lp);
}

}  // namespace saver
