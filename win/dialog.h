#pragma once
// A dialog bound to a C++ object through DWLP_USER (set at WM_INITDIALOG), with controls created
// from a table of designed pixel positions.
//
// Layouts are designed in pixels; dialog templates measure in font-dependent units, so the
// templates in the resources are empty shells and the controls come from ControlDef tables.

#include <windows.h>

#include <span>
#include <string>

namespace win {

class Dialog {
public:
    Dialog() = default;
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    HWND hwnd() const { return hwnd_; }

    // A modeless dialog from the template resource `templateId` (child or top-level by its style).
    HWND CreateModeless(int templateId, HWND parent);
    // A modal dialog; returns EndDialog's result.
    INT_PTR RunModal(int templateId, HWND parent);

    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }

protected:
    virtual void OnInit() {}
    // Return TRUE when handled (DWLP_MSGRESULT carries a result where one is needed).
    virtual INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

private:
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
    bool modal_ = false;
};

// One control of a designed layout. Positions are in 96-dpi pixels relative to `parent`'s client
// area (0 = the dialog itself, otherwise the id of a sibling group/panel whose origin they follow).
struct ControlDef {
    const char* name;  // the control's name, as code and tests refer to it
    int id;
    const wchar_t* className;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    int x, y, width, height;
    int parent = 0;
};

// Creates every control of `defs` as a child of `dialog`, scaled to `dpi`, all with `font`.
void CreateControls(HWND dialog, std::span<const ControlDef> defs, HFONT font, int dpi);

// Places a child window at designed pixel coordinates (scaled) within its parent's client area.
void PlaceWindow(HWND child, int x, int y, int width, int height, int dpi);

std::wstring WindowText(HWND hwnd);

}  // namespace win
