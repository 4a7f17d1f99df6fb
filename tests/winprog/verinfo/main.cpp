// verinfo FILE: prints the file's version resource as the system reads it, as JSON:
// {"fileVersion": "a.b.c.d", "productVersion": "a.b.c.d", "strings": {"ProductName": ..., ...}}.
// Exit code 2 when the file has no version resource.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console_out.h"
#include "json_writer.h"

namespace {

constexpr const wchar_t* kStringNames[] = {L"FileDescription", L"FileVersion",  L"InternalName",
                                           L"OriginalFilename", L"ProductName", L"ProductVersion"};

std::wstring Quad(DWORD high, DWORD low) {
    return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." + std::to_wstring(HIWORD(low)) +
           L"." + std::to_wstring(LOWORD(low));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        jsonout::WriteUtf8(STD_ERROR_HANDLE, "usage: verinfo FILE\n");
        return 1;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
    if (size == 0) {
        jsonout::WriteUtf8(STD_ERROR_HANDLE, "verinfo: no version resource\n");
        return 2;
    }
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(argv[1], 0, size, data.data())) return 2;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedLength = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedLength) || !fixed) return 2;

    jsonout::JsonWriter json;
    json.BeginObject();
    json.Field("fileVersion", Quad(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    json.Field("productVersion", Quad(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    json.Key("strings").BeginObject();
    for (const wchar_t* name : kStringNames) {
        // US English, Unicode: the table every one of our programs carries.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        UINT length = 0;
        if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && value) {
            json.Field(jsonout::ToUtf8(name), std::wstring(value));
        }
    }
    json.EndObject();
    json.EndObject();
    jsonout::WriteUtf8(STD_OUTPUT_HANDLE, json.Text() + "\n");
    return 0;
}
