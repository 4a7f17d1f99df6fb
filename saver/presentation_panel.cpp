/*
 * Registers the panel's window class once and creates a hidden, dpi-scaled child centred near the
 * bottom of its parent, cut to a rounded region. It paints five glyph buttons in kOrder into an
 * off-screen bitmap. Mouse messages keep a hot and a pressed button index, and an action fires
 * only when the button goes up over the same enabled button it went down on. SetPlaying decides
 * which of Play and Pause is enabled and repaints.
 */
#include "saver/presentation_panel.h"

#include <windowsx.h>

#include "handles/handles.h"

namespace saver {

namespace {

constexpr wchar_t kClassName[] = L"TPresPanel";

// Designed at 96 dpi; scaled by the screen's resolution.
constexpr int kButton = 40;
constexpr int kGap = 8;
constexpr int kPad = 10;
constexpr int kButtons = 5;
// Worked at 96 dpi: kWidth = 20 + 200 + 32 = 252 and kHeight = 20 + 40 = 60.
constexpr int kWidth = kPad * 2 + kButtons * kButton + (kButtons - 1) * kGap;
constexpr int kHeight = kPad * 2 + kButton;
constexpr int kBottomMargin = 20;

constexpr COLORREF kBar = RGB(28, 28, 32);
constexpr COLORREF kHot = RGB(64, 64, 72);
constexpr COLORREF kPressed = RGB(96, 96, 108);
constexpr COLORREF kGlyph = RGB(245, 245, 245);
constexpr COLORREF kDisabled = RGB(100, 100, 106);
constexpr COLORREF kCloseHot = RGB(196, 43, 28);

// Button index i, left to right, stands for kOrder[i]; ButtonRect, ButtonAt and Enabled all index
// into it.
constexpr std::array<PresentationAction, kButtons> kOrder = {PresentationAction::Back, PresentationAction::Play,
                                                            PresentationAction::Pause, PresentationAction::Next,
                                                            PresentationAction::Close};

// Glyph shapes on a 0..100 grid inside the button.
void Polygon(HDC dc, const RECT& r, std::initializer_list<POINT> grid) {
    // Each call here passes three or four points, well within the eight slots.
    POINT points[8];
    int n = 0;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // MulDiv scales and rounds, e.g. grid x 38 in a 40-pixel button lands 15 pixels from its left.
    for (POINT p : grid) points[n++] = {r.left + MulDiv(p.x, w, 100), r.top + MulDiv(p.y, h, 100)};
    ::Polygon(dc, points, n);
}

// An axis-aligned rectangle drawn as a polygon, so it takes the same brush and no pen as the other
// shapes.
void Bar(HDC dc, const RECT& r, int x0, int y0, int x1, int y1) {
    Polygon(dc, r, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

void DrawGlyph(HDC dc, PresentationAction action, const RECT& r) {
    switch (action) {
        case PresentationAction::Play: Polygon(dc, r, {{38, 28}, {74, 50}, {38, 72}}); break;
        case PresentationAction::Pause:
            Bar(dc, r, 35, 30, 45, 70);
            Bar(dc, r, 55, 30, 65, 70);
            break;
        case PresentationAction::Back:
            Bar(dc, r, 28, 32, 34, 68);
            Polygon(dc, r, {{70, 32}, {38, 50}, {70, 68}});
            break;
        case PresentationAction::Next:
            Polygon(dc, r, {{30, 32}, {62, 50}, {30, 68}});
            Bar(dc, r, 66, 32, 72, 68);
            break;
        case PresentationAction::Close:
            Polygon(dc, r, {{30, 36}, {36, 30}, {70, 64}, {64, 70}});
            Polygon(dc, r, {{64, 30}, {70, 36}, {36, 70}, {30, 64}});
            break;
    }
}

}  // namespace

// The panel is created without WS_VISIBLE; it appears only on Show.
PresentationPanel::PresentationPanel(HWND parent, ActionHandler onAction) : onAction_(std::move(onAction)) {
    RegisterClassOnce(kClassName, nullptr, nullptr, CS_HREDRAW | CS_VREDRAW);
    dpi_ = win::ScreenDpi();
    RECT client{};
    ::GetClientRect(parent, &client);
    const int w = win::ScalePixels(kWidth, dpi_), h = win::ScalePixels(kHeight, dpi_);
    const int x = (client.right - w) / 2;
    const int y = client.bottom - h - win::ScalePixels(kBottomMargin, dpi_);
    Create(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, x, y, w, h, parent);
    // Scaled half height doubled gives a corner ellipse as tall as the bar, so its ends are
    // semicircles (60 at 96 dpi); the region's right and bottom edges are exclusive, hence w + 1
    // and h + 1.
    const int radius = win::ScalePixels(kHeight / 2, dpi_) * 2;
    ::SetWindowRgn(hwnd(), ::CreateRoundRectRgn(0, 0, w + 1, h + 1, radius, radius), FALSE);
}

void PresentationPanel::Show() {
    ::ShowWindow(hwnd(), SW_SHOWNA);
    ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void PresentationPanel::Hide() { ::ShowWindow(hwnd(), SW_HIDE); }

bool PresentationPanel::Visible() const { return ::IsWindowVisible(hwnd()) != FALSE; }

// Takes screen coordinates, matched against the panel's window rectangle.
bool PresentationPanel::Contains(POINT screen) const {
    RECT r{};
    ::GetWindowRect(hwnd(), &r);
    return ::PtInRect(&r, screen) != FALSE;
}

void PresentationPanel::SetPlaying(bool playing) {
    playing_ = playing;
    ::InvalidateRect(hwnd(), nullptr, FALSE);
}

// Worked at 96 dpi: step is 48, so button 2 spans 106 to 146 across and 10 to 50 down.
RECT PresentationPanel::ButtonRect(int index) const {
    const int pad = win::ScalePixels(kPad, dpi_), size = win::ScalePixels(kButton, dpi_);
    const int step = win::ScalePixels(kButton + kGap, dpi_);
    return {pad + index * step, pad, pad + index * step + size, pad + size};
}

// Returns -1 over the padding and the gaps between buttons.
int PresentationPanel::ButtonAt(POINT client) const {
    for (int i = 0; i < kButtons; ++i) {
        const RECT r = ButtonRect(i);
        if (::PtInRect(&r, client)) return i;
    }
    return -1;
}

// Only Play and Pause depend on playing_; playing_ starts true, so Pause is enabled at first.
bool PresentationPanel::Enabled(int index) const {
    switch (kOrder[size_t(index)]) {
        case PresentationAction::Play: return !playing_;
        case PresentationAction::Pause: return playing_;
        default: return true;
    }
}

void PresentationPanel::Paint(HDC dc) const {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // Drawn off screen first so the bar never flickers under the moving cursor.
    win::UniqueMemoryDc memory(::CreateCompatibleDC(dc));
    win::UniqueGdiObject canvas(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    win::SelectedObject selectedCanvas(memory.get(), canvas.get());
    HDC m = memory.get();
    win::UniqueGdiObject bar(::CreateSolidBrush(kBar));
    ::FillRect(m, &client, static_cast<HBRUSH>(bar.get()));
    // With the null pen, ellipses and glyphs are filled with no outline.
    win::SelectedObject noPen(m, ::GetStockObject(NULL_PEN));
    for (int i = 0; i < kButtons; ++i) {
        const RECT r = ButtonRect(i);
        const bool enabled = Enabled(i);
        // Disabled buttons never get a highlight; the Close button's highlight is red whether it
        // is hot or pressed.
        if (enabled && (i == hot_ || i == pressed_)) {
            const bool close = kOrder[size_t(i)] == PresentationAction::Close;
            win::UniqueGdiObject back(::CreateSolidBrush(close ? kCloseHot : (i == pressed_ ? kPressed : kHot)));
            win::SelectedObject selected(m, back.get());
            ::Ellipse(m, r.left, r.top, r.right + 1, r.bottom + 1);
        }
        win::UniqueGdiObject glyph(::CreateSolidBrush(enabled ? kGlyph : kDisabled));
        win::SelectedObject selected(m, glyph.get());
        DrawGlyph(m, kOrder[size_t(i)], r);
    }
    ::BitBlt(dc, 0, 0, client.right, client.bottom, m, 0, 0, SRCCOPY);
}

LRESULT PresentationPanel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // Returning 1 skips erasing; Paint covers the whole client area anyway.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            win::PaintScope paint(hwnd());
            Paint(paint.dc());
            return 0;
        }
        case WM_MOUSEMOVE: {
            const int hot = ButtonAt({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            if (hot != hot_) {
                // Leave tracking is requested on each change of hot button, so WM_MOUSELEAVE
                // arrives and clears the highlight.
                hot_ = hot;
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = hwnd();
                ::TrackMouseEvent(&track);
                ::InvalidateRect(hwnd(), nullptr, FALSE);
            }
            return 0;
        }
        case WM_MOUSELEAVE:
            hot_ = pressed_ = -1;
            ::InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            // pressed_ may be -1 on padding; capture makes the button-up come here even if it is
            // released off the panel.
            pressed_ = ButtonAt({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            ::SetCapture(hwnd());
            ::InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP: {
            ::ReleaseCapture();
            const int released = ButtonAt({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            const int pressed = pressed_;
            pressed_ = -1;
            ::InvalidateRect(hwnd(), nullptr, FALSE);
            // Fires only for a release over the same enabled button as the press; a press that
            // slides to another button does nothing.
            if (released >= 0 && released == pressed && Enabled(released) && onAction_)
                onAction_(kOrder[size_t(released)]);
            return 0;
        }
        default: return Window::HandleMessage(msg, wp, lp);
    }
}

}  // namespace saver
