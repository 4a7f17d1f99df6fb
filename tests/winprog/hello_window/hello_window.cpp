/*
 * Builds a test window full of common controls and reacts to presses of its button. Create
 * registers the class and passes the object through CreateWindowExW. Procedure binds the window to
 * the object at WM_NCCREATE through GWLP_USERDATA and forwards later messages to HandleMessage.
 * WM_CREATE creates each control in kControls order and then fills them with fixed items and
 * selections. Each press raises clicks_, updates the label and invalidates the window, and the
 * background erase picks a brush by whether clicks_ is odd. CloseWith stores an exit code that
 * WM_DESTROY posts with the quit message.
 */
#include "hello_window.h"

#include <commctrl.h>

#include <string>

namespace hello {
namespace {

constexpr wchar_t kClassName[] = L"SaverHelloWindow";
constexpr wchar_t kTitle[] = L"Hello Window";
// These are client-area sizes. Create grows them to the outer window size with AdjustWindowRectEx.
constexpr int kClientWidth = 480;
constexpr int kClientHeight = 360;

// Text that JSON and UTF-16 handling get wrong easily: quotes, backslashes, control characters,
// a character outside the BMP and a lone surrogate.
constexpr wchar_t kOddText[] = L"Odd \"q\" \\b\\ tab\t& \u00e9 \u6f22 \U0001F600 \x01 lone \xD800 end";

// One entry per child window. The id becomes the control ID that GetDlgItem uses to find it later.
struct ControlDef {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    int x, y, width, height;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Everything sits in the upper part; the bottom 100 pixels stay free to show the background.
constexpr ControlDef kControls[] = {
    {kPressButton, WC_BUTTONW, L"&Press me", kChild | BS_PUSHBUTTON, 0, 10, 10, 100, 28},
    {kOptionCheck, WC_BUTTONW, L"Option", kChild | BS_AUTOCHECKBOX, 0, 120, 10, 100, 28},
    {kClickLabel, WC_STATICW, L"Clicks: 0", WS_CHILD | WS_VISIBLE, 0, 230, 14, 120, 20},
    {kOddLabel, WC_STATICW, kOddText, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 10, 45, 460, 20},
    {kFruitList, WC_LISTBOXW, L"", kChild | WS_VSCROLL | LBS_NOTIFY, WS_EX_CLIENTEDGE, 10, 75, 140, 80},
    {kNumberCombo, WC_COMBOBOXW, L"", kChild | CBS_DROPDOWNLIST, 0, 160, 75, 140, 200},
    {kPageTabs, WC_TABCONTROLW, L"", kChild, 0, 310, 75, 160, 60},
    {kFileList, WC_LISTVIEWW, L"", kChild | LVS_REPORT | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE, 10, 165, 220, 90},
    {kLevelTrack, TRACKBAR_CLASSW, L"", kChild | TBS_AUTOTICKS, 0, 240, 165, 230, 30},
    {kCountEdit, WC_EDITW, L"", kChild | ES_NUMBER, WS_EX_CLIENTEDGE, 240, 205, 80, 24},
    {kCountUpDown, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0,
     0, 0, 0, 0},
};

constexpr const wchar_t* kFruits[] = {L"alpha", L"beta", L"gamma"};
constexpr const wchar_t* kNumbers[] = {L"one", L"two", L"three"};
constexpr const wchar_t* kPages[] = {L"First", L"Second"};

// name fills column 0 and size fills sub-item 1 of a list-view row.
struct FileRow {
    const wchar_t* name;
    const wchar_t* size;
};
constexpr FileRow kFiles[] = {{L"a.jpg", L"10"}, {L"b.png", L"20"}};

void AddColumn(HWND list, int index, const wchar_t* title, int width) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // The column structure's text field is non-const, but inserting a column only reads the text.
    column.pszText = const_cast<wchar_t*>(title);
    column.cx = width;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void AddRow(HWND list, int index, const FileRow& row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(row.name);
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // LVM_INSERTITEMW takes only the first column. The size column is set afterwards as sub-item 1
    // of the same row.
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(row.size);
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// Only the state bits named in mask change; the item's other state bits are left as they are.
void SetItemState(HWND list, int index, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

bool HelloWindow::Create(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    // Registration fails if the class already exists, so a second Create in the same process
    // returns false.
    if (!RegisterClassExW(&windowClass)) return false;

    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // Passing this lets Procedure attach the object when WM_NCCREATE arrives, before
    // CreateWindowExW returns.
    window_ = CreateWindowExW(0, kClassName, kTitle, style, 100, 80, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, instance, this);
    if (!window_) return false;
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    return true;
}

void HelloWindow::CloseWith(int exitCode) {
    exitCode_ = exitCode;
    DestroyWindow(window_);
}

LRESULT CALLBACK HelloWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message carrying the create parameters. Messages that come before
    // it find no object in GWLP_USERDATA and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<HelloWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<HelloWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->HandleMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT HelloWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // This runs inside CreateWindowExW, so all controls exist and are filled before Create
        // shows the window.
        case WM_CREATE:
            CreateControls();
            FillControls();
            return 0;
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window_, &client);
            // An odd click count selects clickedBrush_ and an even one selects idleBrush_. After 1
            // press the background uses clickedBrush_; after 2 it is back to idleBrush_.
            FillRect(reinterpret_cast<HDC>(wParam), &client, (clicks_ % 2 ? clickedBrush_ : idleBrush_).get());
            return 1;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == kPressButton && HIWORD(wParam) == BN_CLICKED) OnPress();
            return 0;
        case WM_DESTROY:
            // Clearing the pointer sends later messages, such as WM_NCDESTROY, to DefWindowProcW
            // instead of the object.
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            // CloseWith stores exitCode_ before calling DestroyWindow, so the quit message carries
            // that code.
            PostQuitMessage(exitCode_);
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void HelloWindow::CreateControls() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Controls are created in table order. The up-down control's UDS_AUTOBUDDY makes the control
    // created just before it, the count edit, its buddy. UDS_ALIGNRIGHT then replaces its zero
    // size with a place beside that edit, so the table's order matters.
    for (const auto& def : kControls) {
        HWND control = CreateWindowExW(def.exStyle, def.className, def.text, def.style, def.x, def.y, def.width,
                                       def.height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(def.id)),
                                       instance, nullptr);
        // The stock GUI font is shared and is never freed.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

void HelloWindow::FillControls() {
    const HWND fruits = GetDlgItem(window_, kFruitList);
    for (const wchar_t* fruit : kFruits) SendMessageW(fruits, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
    // Index 1 selects the list box's second entry, "beta".
    SendMessageW(fruits, LB_SETCURSEL, 1, 0);

    const HWND numbers = GetDlgItem(window_, kNumberCombo);
    for (const wchar_t* number : kNumbers) SendMessageW(numbers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number));
    // Index 2 selects the combo box's third entry, "three".
    SendMessageW(numbers, CB_SETCURSEL, 2, 0);

    const HWND tabs = GetDlgItem(window_, kPageTabs);
    for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i) {
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<wchar_t*>(kPages[i]);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
    }
    SendMessageW(tabs, TCM_SETCURSEL, 1, 0);

    const HWND files = GetDlgItem(window_, kFileList);
    SendMessageW(files, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                 LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    AddColumn(files, 0, L"Name", 120);
    AddColumn(files, 1, L"Size", 80);
    for (int i = 0; i < static_cast<int>(std::size(kFiles)); ++i) AddRow(files, i, kFiles[i]);
    SetItemState(files, 0, LVIS_SELECTED, LVIS_SELECTED);
    // With LVS_EX_CHECKBOXES, state image 1 is an empty box and 2 is a ticked one.
    SetItemState(files, 1, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);  // ticked

    const HWND track = GetDlgItem(window_, kLevelTrack);
    SendMessageW(track, TBM_SETRANGEMIN, FALSE, 0);
    // The range becomes 0 to 50. Only the final TBM_SETPOS asks for a redraw.
    SendMessageW(track, TBM_SETRANGEMAX, FALSE, 50);
    SendMessageW(track, TBM_SETPOS, TRUE, 20);

    const HWND upDown = GetDlgItem(window_, kCountUpDown);
    // The minimum goes in wParam and the maximum in lParam. UDS_SETBUDDYINT then shows the
    // position 42 in the buddy edit.
    SendMessageW(upDown, UDM_SETRANGE32, 1, 99);
    SendMessageW(upDown, UDM_SETPOS32, 0, 42);

    // The button gets focus, so Enter or Space presses it without a click first.
    SetFocus(GetDlgItem(window_, kPressButton));
}

void HelloWindow::OnPress() {
    ++clicks_;
    SetDlgItemTextW(window_, kClickLabel, (L"Clicks: " + std::to_wstring(clicks_)).c_str());
    // Erasing is requested so that WM_ERASEBKGND repaints with the brush for the new click count.
    InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace hello
