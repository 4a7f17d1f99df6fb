// procprobe --title TITLE: finds the top-level window of that title, opens its process and prints
// one JSON object: working_set, peak_working_set, private_bytes, pagefile_usage,
// peak_private_bytes (bytes), handles, gdi_objects, user_objects, peak_gdi_objects,
// peak_user_objects. A figure the system does not report comes out as 0 (Wine leaves the private
// bytes, the handle count and the GDI/USER counts at 0; the pagefile usage stands for the private
// bytes there). Exit code 2 when no
// such window exists, 3 when its process cannot be opened.

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <string_view>

#include "console_out.h"
#include "json_writer.h"

namespace {

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// GR_GDIOBJECTS_PEAK and GR_USEROBJECTS_PEAK, which older headers lack.
constexpr DWORD kGdiPeak = 2, kUserPeak = 4;

}  // namespace

int main() {
    int argc = 0;
    std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (!argv) return 1;
    std::wstring title;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::wstring_view(argv.get()[i]) == L"--title") title = argv.get()[i + 1];
    }
    if (title.empty()) {
        jsonout::WriteUtf8(STD_ERROR_HANDLE, "usage: procprobe --title TITLE\n");
        return 1;
    }
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (!window) return 2;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    std::unique_ptr<void, HandleCloser> process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!process) return 3;

    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    DWORD handles = 0;
    GetProcessHandleCount(process.get(), &handles);

    jsonout::JsonWriter json;
    json.BeginObject();
    json.Field("pid", static_cast<std::int64_t>(pid));
    json.Field("working_set", static_cast<std::int64_t>(memory.WorkingSetSize));
    json.Field("peak_working_set", static_cast<std::int64_t>(memory.PeakWorkingSetSize));
    json.Field("private_bytes", static_cast<std::int64_t>(memory.PrivateUsage));
    json.Field("pagefile_usage", static_cast<std::int64_t>(memory.PagefileUsage));
    json.Field("peak_private_bytes", static_cast<std::int64_t>(memory.PeakPagefileUsage));
    json.Field("handles", static_cast<std::int64_t>(handles));
    json.Field("gdi_objects", static_cast<std::int64_t>(GetGuiResources(process.get(), GR_GDIOBJECTS)));
    json.Field("user_objects", static_cast<std::int64_t>(GetGuiResources(process.get(), GR_USEROBJECTS)));
    json.Field("peak_gdi_objects", static_cast<std::int64_t>(GetGuiResources(process.get(), kGdiPeak)));
    json.Field("peak_user_objects", static_cast<std::int64_t>(GetGuiResources(process.get(), kUserPeak)));
    json.EndObject();
    jsonout::WriteUtf8(STD_OUTPUT_HANDLE, json.Text() + "\n");
    return 0;
}
