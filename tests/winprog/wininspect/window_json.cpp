/*
 * Builds the JSON objects for wininspect's inspect and list output. DescribeTopWindow writes the
 * window's geometry, state and styles, plus the active and focus windows of its GUI thread. It
 * then writes one object per descendant through DescribeControl, which adds class-specific fields
 * via DescribeClassDetails. DescribeWindowList writes a shorter object for every top-level window,
 * without filtering. All handles go out as the same signed integers, so a control's parent and the
 * top window's focus field can be matched to the hwnd of other entries.
 */
#include "window_json.h"

#include <array>
#include <string>
#include <vector>

#include "control_details.h"
#include "window_find.h"
#include "window_text.h"

namespace wininspect {
namespace {

// Pairs a style mask with the name written to the styles or exstyles array.
struct StyleName {
    DWORD bits;
    const wchar_t* name;
};

// WS_CAPTION is two bits (border + dialog frame); it is listed when both are set.
constexpr StyleName kStyleNames[] = {
    {WS_POPUP, L"WS_POPUP"},           {WS_CHILD, L"WS_CHILD"},         {WS_MINIMIZE, L"WS_MINIMIZE"},
    {WS_VISIBLE, L"WS_VISIBLE"},       {WS_DISABLED, L"WS_DISABLED"},   {WS_CLIPSIBLINGS, L"WS_CLIPSIBLINGS"},
    {WS_CLIPCHILDREN, L"WS_CLIPCHILDREN"}, {WS_MAXIMIZE, L"WS_MAXIMIZE"}, {WS_CAPTION, L"WS_CAPTION"},
    {WS_BORDER, L"WS_BORDER"},         {WS_DLGFRAME, L"WS_DLGFRAME"},   {WS_VSCROLL, L"WS_VSCROLL"},
    {WS_HSCROLL, L"WS_HSCROLL"},       {WS_SYSMENU, L"WS_SYSMENU"},     {WS_THICKFRAME, L"WS_THICKFRAME"},
    {WS_MINIMIZEBOX, L"WS_MINIMIZEBOX"}, {WS_MAXIMIZEBOX, L"WS_MAXIMIZEBOX"},
};

constexpr StyleName kExStyleNames[] = {
    {WS_EX_DLGMODALFRAME, L"WS_EX_DLGMODALFRAME"}, {WS_EX_TOPMOST, L"WS_EX_TOPMOST"},
    {WS_EX_TRANSPARENT, L"WS_EX_TRANSPARENT"},     {WS_EX_TOOLWINDOW, L"WS_EX_TOOLWINDOW"},
    {WS_EX_WINDOWEDGE, L"WS_EX_WINDOWEDGE"},       {WS_EX_CLIENTEDGE, L"WS_EX_CLIENTEDGE"},
    {WS_EX_CONTROLPARENT, L"WS_EX_CONTROLPARENT"}, {WS_EX_APPWINDOW, L"WS_EX_APPWINDOW"},
    {WS_EX_LAYERED, L"WS_EX_LAYERED"},             {WS_EX_NOACTIVATE, L"WS_EX_NOACTIVATE"},
};

template <size_t N>
void WriteStyleNames(JsonWriter& json, const char* key, DWORD style, const StyleName (&names)[N]) {
    json.Key(key).BeginArray();
    for (const auto& entry : names) {
        // A name is written only when all of its bits are set. A window with WS_CAPTION therefore
        // also lists WS_BORDER and WS_DLGFRAME, because both are part of it.
        if ((style & entry.bits) == entry.bits) json.String(entry.name);
    }
    json.EndArray();
}

// Width and height are derived from the corners; left 10 and right 110 give width 100.
void WriteRect(JsonWriter& json, const char* key, const RECT& rect) {
    json.Key(key).BeginObject();
    json.Field("left", static_cast<std::int64_t>(rect.left));
    json.Field("top", static_cast<std::int64_t>(rect.top));
    json.Field("right", static_cast<std::int64_t>(rect.right));
    json.Field("bottom", static_cast<std::int64_t>(rect.bottom));
    json.Field("width", static_cast<std::int64_t>(rect.right - rect.left));
    json.Field("height", static_cast<std::int64_t>(rect.bottom - rect.top));
    json.EndObject();
}

// Goes through INT_PTR so the handle converts to a plain integer of the same value.
std::int64_t HandleValue(HWND window) { return static_cast<std::int64_t>(reinterpret_cast<INT_PTR>(window)); }


// EnumChildWindows visits all descendants, not just direct children, so nested controls land in
// one flat list. Their hierarchy is kept only by the parent field.
BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

void DescribeControl(JsonWriter& json, HWND top, HWND control, HWND focus) {
    const std::wstring className = ClassName(control);
    RECT screen{};
    GetWindowRect(control, &screen);
    RECT relative = screen;
    // Maps both corners from screen coordinates into the top window's client coordinates. The
    // result is relative to the top window, not to the control's immediate parent.
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&relative), 2);

    json.BeginObject();
    json.Field("hwnd", HandleValue(control));
    json.Field("parent", HandleValue(GetParent(control)));
    json.Field("id", static_cast<std::int64_t>(GetWindowLongPtrW(control, GWLP_ID)));
    json.Field("class", className);
    // Uses WM_GETTEXT with a time limit, so edit and combo contents show up. A control that does
    // not answer in time gets empty text.
    json.Field("text", WindowText(control));
    json.Field("visible", IsWindowVisible(control) != FALSE);
    json.Field("enabled", IsWindowEnabled(control) != FALSE);
    // focus comes from the top window's GUI thread info. If that thread has no focus window, no
    // control is marked focused.
    json.Field("focused", control == focus);
    // The LONG is cast to DWORD before widening, so a set top bit such as WS_POPUP gives a
    // positive number instead of a negative one.
    json.Field("style", static_cast<std::int64_t>(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE))));
    json.Field("exstyle", static_cast<std::int64_t>(static_cast<DWORD>(GetWindowLongW(control, GWL_EXSTYLE))));
    WriteRect(json, "rect", relative);
    WriteRect(json, "screen", screen);
    DescribeClassDetails(json, control, className);
    json.EndObject();
}

}  // namespace

void DescribeTopWindow(JsonWriter& json, HWND window) {
    DWORD pid = 0;
    const DWORD tid = GetWindowThreadProcessId(window, &pid);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    // The result is not checked; because the struct starts zeroed, a failure leaves active and
    // focus written as 0.
    GetGUIThreadInfo(tid, &thread);

    RECT rect{};
    GetWindowRect(window, &rect);
    RECT client{};
    GetClientRect(window, &client);
    // The client rectangle starts at 0,0. Mapping it to the screen puts rect and client in the
    // same coordinates, so their difference shows the frame size.
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));

    json.BeginObject();
    json.Field("hwnd", HandleValue(window));
    json.Field("class", ClassName(window));
    json.Field("title", CaptionText(window));
    json.Field("pid", static_cast<std::int64_t>(pid));
    json.Field("tid", static_cast<std::int64_t>(tid));
    WriteRect(json, "rect", rect);
    WriteRect(json, "client", client);
    json.Field("visible", IsWindowVisible(window) != FALSE);
    json.Field("enabled", IsWindowEnabled(window) != FALSE);
    json.Field("minimized", IsIconic(window) != FALSE);
    json.Field("maximized", IsZoomed(window) != FALSE);
    json.Field("foreground", GetForegroundWindow() == window);
    json.Field("active", HandleValue(thread.hwndActive));
    json.Field("focus", HandleValue(thread.hwndFocus));
    json.Field("style", static_cast<std::int64_t>(style));
    json.Field("exstyle", static_cast<std::int64_t>(exStyle));
    WriteStyleNames(json, "styles", style, kStyleNames);
    WriteStyleNames(json, "exstyles", exStyle, kExStyleNames);

    std::vector<HWND> children;
    // A window with no descendants still gets an empty controls array.
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    json.Key("controls").BeginArray();
    for (HWND child : children) DescribeControl(json, window, child, thread.hwndFocus);
    json.EndArray();
    json.EndObject();
}

void DescribeWindowList(JsonWriter& json) {
    json.BeginArray();
    // Includes hidden windows, unlike a default query in FindTopWindows.
    for (HWND window : AllTopWindows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        RECT rect{};
        GetWindowRect(window, &rect);
        json.BeginObject();
        json.Field("hwnd", HandleValue(window));
        json.Field("class", ClassName(window));
        json.Field("title", CaptionText(window));
        json.Field("pid", static_cast<std::int64_t>(pid));
        json.Field("visible", IsWindowVisible(window) != FALSE);
        WriteRect(json, "rect", rect);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace wininspect
