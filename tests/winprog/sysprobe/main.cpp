// sysprobe: prints what a program sees of the Wine test session as JSON (its arguments, working
// folder, screen, monitors, pointer, sound devices, fonts), so the harness can check its own set-up.
// `--exit N` ends with exit code N.

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <string>
#include <string_view>

#include "console_out.h"
#include "json_writer.h"

namespace {

// Frees the argument array from CommandLineToArgvW when main's unique_ptr goes out of scope; a
// null result is never passed here, because main returns before using it.
struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

// Calls DeleteDC, which matches the CreateCompatibleDC call in main.
struct DcReleaser {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

// In ResolvedFace the previous object is selected back before this runs, so the font is no longer
// in the DC when it is deleted.
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// Faces the session maps onto installed fonts; each should resolve to itself.
constexpr const wchar_t* kFaces[] = {L"Tahoma", L"Marlett", L"Arial", L"Times New Roman", L"Courier New"};

// Asks GDI for a 16-pixel font of the given face, selects it into the DC and reads back the face
// GDI actually chose. A face that maps onto another installed font therefore comes back under that
// other name.
std::wstring ResolvedFace(HDC dc, const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfHeight = -16;
    wanted.lfCharSet = DEFAULT_CHARSET;
    // wanted is zero-filled and at most LF_FACESIZE - 1 characters are copied, so the last slot
    // stays zero and the name is always terminated.
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter> font(CreateFontIndirectW(&wanted));
    const HGDIOBJ previous = SelectObject(dc, font.get());
    wchar_t resolved[LF_FACESIZE] = {};
    const int length = GetTextFaceW(dc, LF_FACESIZE, resolved);
    SelectObject(dc, previous);
    // GetTextFaceW counts the terminating zero, so "Arial" gives 6 and a 5-character string. A
    // failed call (0) gives an empty string.
    return std::wstring(resolved, length > 0 ? static_cast<size_t>(length) - 1 : 0);
}

// Writes key: [first, second], with the key included, unlike WriteRect.
void WritePair(jsonout::JsonWriter& json, const char* key, long first, long second) {
    json.Key(key).BeginArray();
    json.Int(first);
    json.Int(second);
    json.EndArray();
}

// Writes only the array; the caller writes the key first.
void WriteRect(jsonout::JsonWriter& json, const RECT& r) {
    json.BeginArray();
    for (long value : {r.left, r.top, r.right, r.bottom}) json.Int(value);
    json.EndArray();
}

// Called once per monitor by EnumDisplayMonitors, with data carrying the JsonWriter from main, and
// adds one object to the array already open there. A monitor whose info cannot be read is left
// out, and returning TRUE keeps the enumeration going.
BOOL CALLBACK WriteMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& json = *reinterpret_cast<jsonout::JsonWriter*>(data);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    json.BeginObject();
    json.Field("device", std::wstring_view(info.szDevice));
    json.Key("rect");
    WriteRect(json, info.rcMonitor);
    json.Field("primary", (info.dwFlags & MONITORINFOF_PRIMARY) != 0);
    json.EndObject();
    return TRUE;
}

}  // namespace

// Builds one JSON object with its keys in a fixed order. "--exit" and its number are echoed in
// "args" like any other argument. When --exit appears more than once, the last one that has a
// following argument sets the exit code, and a non-number gives 0.
int main() {
    int argc = 0;
    std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    // With no argument array the program ends with 1 and prints nothing.
    if (!argv) return 1;
    unsigned long exitCode = 0;

    jsonout::JsonWriter json;
    json.BeginObject();
    json.Key("args").BeginArray();
    for (int i = 1; i < argc; ++i) {
        json.String(argv.get()[i]);
        if (std::wstring_view(argv.get()[i]) == L"--exit" && i + 1 < argc) exitCode = wcstoul(argv.get()[i + 1], nullptr, 10);
    }
    json.EndArray();

    wchar_t folder[MAX_PATH] = {};
    // The buffer is zero-filled, so a call that writes nothing leaves "cwd" as an empty string.
    GetCurrentDirectoryW(MAX_PATH, folder);
    json.Field("cwd", std::wstring_view(folder));
    WritePair(json, "screen", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    json.Field("monitors", static_cast<std::int64_t>(GetSystemMetrics(SM_CMONITORS)));
    // Each monitor in screen coordinates (left, top, right, bottom), in the order the system lists them.
    json.Key("monitor_rects").BeginArray();
    EnumDisplayMonitors(nullptr, nullptr, WriteMonitor, reinterpret_cast<LPARAM>(&json));
    json.EndArray();
    // The virtual screen is its origin plus its size. For example, a 1024 x 768 monitor placed
    // left of a primary one of the same size gives left -1024 and width 2048, so the rectangle is
    // [-1024, 0, 1024, 768].
    const int virtualLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), virtualTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    json.Key("virtual_screen");
    WriteRect(json, RECT{virtualLeft, virtualTop, virtualLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                         virtualTop + GetSystemMetrics(SM_CYVIRTUALSCREEN)});
    POINT cursor{};
    GetCursorPos(&cursor);
    WritePair(json, "cursor", cursor.x, cursor.y);
    json.Field("wave_out_devices", static_cast<std::int64_t>(waveOutGetNumDevs()));

    // A memory DC is used only as somewhere to select each font in ResolvedFace.
    std::unique_ptr<std::remove_pointer_t<HDC>, DcReleaser> dc(CreateCompatibleDC(nullptr));
    json.Key("fonts").BeginObject();
    // Each key is the requested face, and each value is the face GDI resolved it to.
    for (const wchar_t* face : kFaces) json.Field(jsonout::ToUtf8(face), ResolvedFace(dc.get(), face));
    json.EndObject();
    json.EndObject();

    // The whole object goes out as one line ending in a newline.
    jsonout::WriteUtf8(STD_OUTPUT_HANDLE, json.Text() + "\n");
    return static_cast<int>(exitCode);
}
