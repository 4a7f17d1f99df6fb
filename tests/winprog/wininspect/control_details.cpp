/*
 * Writes the class-specific state of a standard or common control into a JSON object that the
 * caller has already opened. DescribeClassDetails matches the class name against kDescribers
 * without regard to case and calls one describer. Plain queries go through Ask and AskOr. Messages
 * whose answers come back through pointers use a RemoteBuffer obtained for the window:
 * RemoteTextQuery handles the list view, tab and header text, and DescribeUpDown handles the
 * up-down range. Item lists stop after kMaxItems while "count" gives the full number, and text
 * that cannot be read becomes null.
 */
#include "control_details.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <optional>
#include <string>

#include "remote_memory.h"
#include "window_text.h"

namespace wininspect {
namespace {

// Enough for any dialog a test looks at; bigger lists are reported by count only past this.
constexpr LRESULT kMaxItems = 500;
// Each text read takes up to 1024 characters; the last is kept for the terminator, so results are
// at most 1023 characters.
constexpr size_t kTextChars = 1024;
// Buffer layout: the request structure starts at offset 0 and the text starts at offset 256.
constexpr size_t kRequestSpace = 256;  // room for the largest request structure, before the text

// Ensures a request structure can never overlap the text area behind it.
static_assert(sizeof(LVITEMW) <= kRequestSpace && sizeof(TCITEMW) <= kRequestSpace &&
              sizeof(HDITEMW) <= kRequestSpace);

// When Ask gives no answer, the default of -1 reads like the controls' own failure value (LB_ERR
// and CB_ERR are -1).
LRESULT AskOr(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, LRESULT fallback = -1) {
    return Ask(window, message, wParam, lParam).value_or(fallback);
}

// A failed count (-1) makes the loops run zero times. A list of 800 items reports "count" 800 but
// lists 500 items.
LRESULT ItemCount(HWND window, UINT message) { return std::min(AskOr(window, message), kMaxItems); }

// Text requests for controls whose answers go through a pointer (list view, tab, header).
class RemoteTextQuery {
public:
    // The buffer holds 256 + 1024 * 2 = 2304 bytes. It is made once and reused for every item, so
    // queries go one after another.
    explicit RemoteTextQuery(HWND window)
        : window_(window), buffer_(RemoteBuffer::ForWindow(window, kRequestSpace + kTextChars * sizeof(wchar_t))) {}

    // Request must have pszText and cchTextMax. pszText is pointed at the buffer's text area, and
    // the request plus an empty string are written there. The message is sent with the request's
    // buffer address, and the text is read back.
    template <class Request>
    std::optional<std::wstring> Text(UINT message, WPARAM wParam, Request request) {
        // Without a buffer, every item of this control comes out null.
        if (!buffer_) return std::nullopt;
        request.pszText = reinterpret_cast<LPWSTR>(buffer_.At(kRequestSpace));
        request.cchTextMax = static_cast<int>(kTextChars);
        const wchar_t empty = L'\0';
        // Writing an empty string first means a control that copies nothing reads back as "" and
        // not as leftover text.
        if (!buffer_.Write(0, &request, sizeof request) || !buffer_.Write(kRequestSpace, &empty, sizeof empty)) {
            return std::nullopt;
        }
        // Only a missing answer counts as failure; the returned value itself, even 0, is ignored.
        if (!Ask(window_, message, wParam, buffer_.At(0))) return std::nullopt;
        std::wstring text(kTextChars, L'\0');
        if (!buffer_.Read(kRequestSpace, text.data(), kTextChars * sizeof(wchar_t))) return std::nullopt;
        // The text is cut at the first zero. If none is found, find gives npos and min limits the
        // text to 1023 characters.
        text.resize(std::min(text.find(L'\0'), kTextChars - 1));
        return text;
    }

private:
    HWND window_;
    RemoteBuffer buffer_;
};

void StringOrNull(JsonWriter& json, const std::optional<std::wstring>& text) {
    if (text) {
        json.String(*text);
    } else {
        json.Null();
    }
}

// LB_GETTEXT and CB_GETLBTEXT are marshalled by the system, but only for lists that keep strings.
std::optional<std::wstring> ListString(HWND window, UINT lengthMessage, UINT textMessage, LRESULT index) {
    // A negative length (LB_ERR) gives null. For "Red" the length is 3, the buffer 4 and the
    // copied count 3.
    const LRESULT length = AskOr(window, lengthMessage, static_cast<WPARAM>(index));
    if (length < 0) return std::nullopt;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = AskOr(window, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    if (copied < 0) return std::nullopt;
    text.resize(static_cast<size_t>(copied));
    return text;
}

void DescribeButton(JsonWriter& json, HWND window) {
    static constexpr std::array<const wchar_t*, 16> kTypes = {
        L"push",  L"default_push", L"checkbox",  L"auto_checkbox", L"radio",         L"3state",
        L"auto_3state", L"groupbox", L"user", L"auto_radio",    L"pushbox",       L"ownerdraw",
        L"split", L"default_split", L"command_link", L"default_command_link"};
    // BS_TYPEMASK leaves 0 to 15, and kTypes has 16 names, so every style maps to one.
    const unsigned type = static_cast<unsigned>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK;
    json.Field("button_type", kTypes[type]);
    const bool checkable = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                           type == BS_3STATE || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
    // "checked" is written only for checkable types, with 0 when the answer is missing.
    if (checkable) json.Field("checked", static_cast<std::int64_t>(AskOr(window, BM_GETCHECK, 0, 0, 0)));
}

void DescribeListBox(JsonWriter& json, HWND window) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // An owner-drawn list keeps strings only with LBS_HASSTRINGS; otherwise its items are written
    // as null.
    const bool hasStrings = !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
    // Multi-selection lists are asked item by item with LB_GETSEL. Single-selection lists use
    // LB_GETCURSEL, where -1 (none) leaves the array empty.
    const bool multiple = style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
    json.Field("count", static_cast<std::int64_t>(AskOr(window, LB_GETCOUNT)));
    // "count" above is uncapped, while this capped value drives the loops.
    const LRESULT count = ItemCount(window, LB_GETCOUNT);
    json.Key("items").BeginArray();
    for (LRESULT i = 0; i < count; ++i) {
        StringOrNull(json, hasStrings ? ListString(window, LB_GETTEXTLEN, LB_GETTEXT, i) : std::nullopt);
    }
    json.EndArray();
    json.Key("selected").BeginArray();
    if (multiple) {
        for (LRESULT i = 0; i < count; ++i) {
            if (AskOr(window, LB_GETSEL, static_cast<WPARAM>(i)) > 0) json.Int(i);
        }
    } else if (const LRESULT current = AskOr(window, LB_GETCURSEL); current >= 0) {
        json.Int(current);
    }
    json.EndArray();
}

void DescribeComboBox(JsonWriter& json, HWND window) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // Uses the same string rule as the list box, with the CBS styles.
    const bool hasStrings = !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
    json.Field("count", static_cast<std::int64_t>(AskOr(window, CB_GETCOUNT)));
    const LRESULT count = ItemCount(window, CB_GETCOUNT);
    json.Key("items").BeginArray();
    for (LRESULT i = 0; i < count; ++i) {
        StringOrNull(json, hasStrings ? ListString(window, CB_GETLBTEXTLEN, CB_GETLBTEXT, i) : std::nullopt);
    }
    json.EndArray();
    // -1 when nothing is selected or the ask fails.
    json.Field("selected", static_cast<std::int64_t>(AskOr(window, CB_GETCURSEL)));
    json.Field("dropped", AskOr(window, CB_GETDROPPEDSTATE, 0, 0, 0) != 0);
}

std::optional<std::wstring> HeaderText(RemoteTextQuery& query, int index) {
    HDITEMW request{};
    request.mask = HDI_TEXT;
    return query.Text(HDM_GETITEMW, static_cast<WPARAM>(index), request);
}

std::optional<std::wstring> ListViewText(RemoteTextQuery& query, LRESULT item, int subItem) {
    LVITEMW request{};
    request.iSubItem = subItem;
    return query.Text(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), request);
}

void DescribeListView(JsonWriter& json, HWND window) {
    static constexpr std::array<const wchar_t*, 5> kViews = {L"icon", L"details", L"smallicon", L"list", L"tile"};
    const LRESULT view = AskOr(window, LVM_GETVIEW);
    if (view >= 0 && static_cast<size_t>(view) < kViews.size()) json.Field("view", kViews[static_cast<size_t>(view)]);
    // A missing answer is treated as 0, so "checked" is left out.
    const bool checkBoxes = AskOr(window, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, 0) & LVS_EX_CHECKBOXES;

    // Without a header, columns is 0, so no column names and no subitems are written.
    const auto header = reinterpret_cast<HWND>(AskOr(window, LVM_GETHEADER, 0, 0, 0));
    const int columns = header ? static_cast<int>(std::max<LRESULT>(AskOr(header, HDM_GETITEMCOUNT), 0)) : 0;
    RemoteTextQuery headerQuery(header);
    json.Key("columns").BeginArray();
    for (int c = 0; c < columns; ++c) StringOrNull(json, HeaderText(headerQuery, c));
    json.EndArray();

    json.Field("count", static_cast<std::int64_t>(AskOr(window, LVM_GETITEMCOUNT)));
    const LRESULT count = ItemCount(window, LVM_GETITEMCOUNT);
    RemoteTextQuery query(window);
    json.Key("items").BeginArray();
    for (LRESULT i = 0; i < count; ++i) {
        // A missing answer gives state 0: not selected, not focused, not checked.
        const auto state = static_cast<UINT>(
            AskOr(window, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK, 0));
        json.BeginObject();
        json.Key("text");
        StringOrNull(json, ListViewText(query, i, 0));
        json.Key("subitems").BeginArray();
        // Column 0 is the item's own "text", so subitems start at 1.
        for (int c = 1; c < columns; ++c) StringOrNull(json, ListViewText(query, i, c));
        json.EndArray();
        json.Field("selected", (state & LVIS_SELECTED) != 0);
        json.Field("focused", (state & LVIS_FOCUSED) != 0);
        // State image 1 is the empty box, 2 the ticked one.
        if (checkBoxes) json.Field("checked", ((state & LVIS_STATEIMAGEMASK) >> 12) == 2);
        json.EndObject();
    }
    json.EndArray();
    json.Key("selected").BeginArray();
    // The selection is asked again per item, with only LVIS_SELECTED as the mask.
    for (LRESULT i = 0; i < count; ++i) {
        if (AskOr(window, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED, 0) & LVIS_SELECTED) json.Int(i);
    }
    json.EndArray();
}

void DescribeTab(JsonWriter& json, HWND window) {
    json.Field("count", static_cast<std::int64_t>(AskOr(window, TCM_GETITEMCOUNT)));
    const LRESULT count = ItemCount(window, TCM_GETITEMCOUNT);
    RemoteTextQuery query(window);
    json.Key("items").BeginArray();
    for (LRESULT i = 0; i < count; ++i) {
        TCITEMW request{};
        request.mask = TCIF_TEXT;
        StringOrNull(json, query.Text(TCM_GETITEMW, static_cast<WPARAM>(i), request));
    }
    json.EndArray();
    json.Field("selected", static_cast<std::int64_t>(AskOr(window, TCM_GETCURSEL)));
}

void WriteRange(JsonWriter& json, LRESULT low, LRESULT high) {
    json.Key("range").BeginArray();
    json.Int(low);
    json.Int(high);
    json.EndArray();
}

void DescribeTrackBar(JsonWriter& json, HWND window) {
    json.Field("pos", static_cast<std::int64_t>(AskOr(window, TBM_GETPOS)));
    WriteRange(json, AskOr(window, TBM_GETRANGEMIN), AskOr(window, TBM_GETRANGEMAX));
}

// "range" is written only when the buffer, the message and the read-back all succeed; otherwise
// the field is left out.
void DescribeUpDown(JsonWriter& json, HWND window) {
    json.Field("pos", static_cast<std::int64_t>(AskOr(window, UDM_GETPOS32)));
    // UDM_GETRANGE32 writes through two pointers into the owner's memory.
    RemoteBuffer range = RemoteBuffer::ForWindow(window, 2 * sizeof(int));
    std::array<int, 2> bounds{};
    if (range && Ask(window, UDM_GETRANGE32, static_cast<WPARAM>(range.At(0)), range.At(sizeof(int))) &&
        range.Read(0, bounds.data(), sizeof bounds)) {
        WriteRange(json, bounds[0], bounds[1]);
    }
    // The buddy handle is written as an integer, 0 when there is none or no answer.
    json.Field("buddy", static_cast<std::int64_t>(AskOr(window, UDM_GETBUDDY, 0, 0, 0)));
}

void DescribeProgress(JsonWriter& json, HWND window) {
    json.Field("pos", static_cast<std::int64_t>(AskOr(window, PBM_GETPOS)));
    // PBM_GETRANGE returns the low limit for TRUE and the high limit for FALSE.
    WriteRange(json, AskOr(window, PBM_GETRANGE, TRUE), AskOr(window, PBM_GETRANGE, FALSE));
}

struct ClassDescriber {
    const wchar_t* className;
    void (*describe)(JsonWriter&, HWND);
};

// ComboLBox, the drop-down list of a combo box, is described as a list box. The first matching
// entry wins.
constexpr ClassDescriber kDescribers[] = {
    {L"Button", DescribeButton},
    {L"ListBox", DescribeListBox},
    {L"ComboLBox", DescribeListBox},
    {L"ComboBox", DescribeComboBox},
    {L"SysListView32", DescribeListView},
    {L"SysTabControl32", DescribeTab},
    {L"msctls_trackbar32", DescribeTrackBar},
    {L"msctls_updown32", DescribeUpDown},
    {L"msctls_progress32", DescribeProgress},
};

// Compares without regard to case, and only strings of equal length can match: "listbox" matches
// "ListBox".
bool SameClassName(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

}  // namespace

// A class with no entry in kDescribers adds no fields.
void DescribeClassDetails(JsonWriter& json, HWND control, std::wstring_view className) {
    for (const auto& describer : kDescribers) {
        if (SameClassName(className, describer.className)) {
            describer.describe(json, control);
            return;
        }
    }
}

}  // namespace wininspect
