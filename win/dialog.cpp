/*
 * Binds a Dialog object to its window and routes the window's messages to the object's virtual
 * handlers; it also builds child controls from ControlDef tables at DPI-scaled positions, moves
 * windows and reads window text. CreateModeless and RunModal pass `this` as the creation
 * parameter, Proc stores it in DWLP_USER at WM_INITDIALOG and calls OnInit, then forwards each
 * later message to HandleMessage until WM_NCDESTROY breaks the link. The destructor destroys only
 * a modeless window that still exists, because DialogBoxParamW returns only after its window is
 * gone.
 */
#include "win/dialog.h"

#include <map>

#include "win/window.h"

namespace win {

Dialog::~Dialog() {
    // DWLP_USER is cleared first, so the messages DestroyWindow sends find no object, and Proc
    // returns FALSE for them instead of calling into an object that is being destroyed.
    if (hwnd_ && !modal_) {
        ::SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
        ::DestroyWindow(hwnd_);
    }
}

HWND Dialog::CreateModeless(int templateId, HWND parent) {
    modal_ = false;
    return ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), parent, &Dialog::Proc,
                                reinterpret_cast<LPARAM>(this));
}

INT_PTR Dialog::RunModal(int templateId, HWND parent) {
    modal_ = true;
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), parent, &Dialog::Proc,
                             reinterpret_cast<LPARAM>(this));
}

INT_PTR Dialog::HandleMessage(UINT, WPARAM, LPARAM) { return FALSE; }

INT_PTR CALLBACK Dialog::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The lp of WM_INITDIALOG is the pointer passed by CreateModeless or RunModal. Messages that
    // arrive before it find no object and get FALSE.
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<Dialog*>(lp);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, DWLP_USER, lp);
        self->OnInit();
        return TRUE;
    }
    auto* self = reinterpret_cast<Dialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!self) return FALSE;
    INT_PTR result = self->HandleMessage(msg, wp, lp);
    // WM_NCDESTROY is the window's last message. Clearing the link here leaves hwnd_ null, so the
    // destructor does not destroy the window a second time.
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

void CreateControls(HWND dialog, std::span<const ControlDef> defs, HFONT font, int dpi) {
    // Designed offsets of the containers created so far, so nested positions add up.
    std::map<int, POINT> origins;
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    for (const ControlDef& s : defs) {
        POINT origin{0, 0};
        // A parent id not created earlier in the table falls back to the dialog's own origin, so
        // containers must come before their children. For example, a group at (10,20) and a child
        // at (5,5) put the child at (15,25) before scaling.
        if (s.parent != 0) {
            if (auto it = origins.find(s.parent); it != origins.end()) origin = it->second;
        }
        const int x = origin.x + s.x;
        const int y = origin.y + s.y;
        // Every control records its origin, so any control can serve as a parent. A repeated id
        // overwrites the earlier entry.
        origins[s.id] = POINT{x, y};
        HWND h = ::CreateWindowExW(s.exStyle, s.className, s.text, s.style | WS_CHILD, ScalePixels(x, dpi),
                                   ScalePixels(y, dpi), ScalePixels(s.width, dpi), ScalePixels(s.height, dpi),
                                   dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(s.id)), instance, nullptr);
        if (h && font) ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

void PlaceWindow(HWND child, int x, int y, int width, int height, int dpi) {
    ::SetWindowPos(child, nullptr, ScalePixels(x, dpi), ScalePixels(y, dpi), ScalePixels(width, dpi),
                   ScalePixels(height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring WindowText(HWND hwnd) {
    int n = ::GetWindowTextLengthW(hwnd);
    std::wstring text(size_t(n) + 1, L'\0');
    // The buffer leaves room for the terminator. The string is then cut to the count actually
    // copied, which is 0 when the call fails.
    n = ::GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(size_t(n));
    return text;
}

}  // namespace win
