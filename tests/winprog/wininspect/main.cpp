// wininspect: describes a top-level window of another program and its controls as JSON, so the
// end-to-end tests can check what a program shows without reading pixels.

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "console_out.h"
#include "json_writer.h"
#include "options.h"
#include "window_find.h"
#include "window_json.h"

namespace {

using jsonout::ToUtf8;
using jsonout::WriteUtf8;

// The process exit codes the tests check; they are the same codes kUsage lists.
enum ExitCode { kDone = 0, kUsageError = 1, kNotFound = 2, kStillThere = 3 };

// CommandLineToArgvW returns the whole argv array as one allocation that is released with
// LocalFree.
struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

// Errors go to standard error as UTF-8 with a "wininspect: " prefix, so standard output carries
// only the JSON.
void Fail(const std::wstring& message) { WriteUtf8(STD_ERROR_HANDLE, "wininspect: " + ToUtf8(message) + "\n"); }

// List and Gone never pick a single window. Inspect and Close first wait up to waitMs for the
// first match; a wait of 0 checks exactly once.
int Run(const wininspect::Options& options) {
    using wininspect::Mode;
    jsonout::JsonWriter json;
    if (options.mode == Mode::List) {
        wininspect::DescribeWindowList(json);
        WriteUtf8(STD_OUTPUT_HANDLE, json.Text() + "\n");
        return kDone;
    }
    if (options.mode == Mode::Gone) {
        if (wininspect::WaitUntilGone(options.query, options.waitMs)) return kDone;
        Fail(L"window still there");
        return kStillThere;
    }
    const HWND window = wininspect::WaitForWindow(options.query, options.waitMs);
    if (!window) {
        Fail(L"no such window");
        return kNotFound;
    }
    if (options.mode == Mode::Close) {
        // Posting does not wait for the window to handle WM_CLOSE, so a hung program cannot stall
        // this call. Only the handle is printed, and --gone confirms that the window really
        // closed.
        PostMessageW(window, WM_CLOSE, 0, 0);
        json.BeginObject();
        json.Field("hwnd", static_cast<std::int64_t>(reinterpret_cast<INT_PTR>(window)));
        json.EndObject();
    } else {
        wininspect::DescribeTopWindow(json, window);
    }
    WriteUtf8(STD_OUTPUT_HANDLE, json.Text() + "\n");
    return kDone;
}

}  // namespace

int main() {
    // The wide command line keeps titles outside the ANSI code page intact.
    int argc = 0;
    // argc is filled in by the same call that returns the array, so it is only valid once argv is
    // non-null.
    std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (!argv) {
        Fail(L"cannot read the command line");
        return kUsageError;
    }
    std::wstring error;
    const auto options = wininspect::ParseOptions(argc, argv.get(), error);
    if (!options) {
        Fail(error);
        WriteUtf8(STD_ERROR_HANDLE, ToUtf8(wininspect::kUsage));
        return kUsageError;
    }
    return Run(*options);
}
