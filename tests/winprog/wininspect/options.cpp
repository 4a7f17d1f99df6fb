/*
 * Turns wininspect's wide-character command line into an Options value. ParseOptions walks argv
 * from index 1 and looks each argument up in kFlags. For a flag that needs a value it takes the
 * next argument, then lets the flag's apply function store it. The first unknown flag, missing
 * value or rejected value stops parsing with a message in error. After the loop, every mode except
 * List must name at least one of title, class or pid. A flag given again simply overwrites the
 * earlier setting, so the last mode flag wins.
 */
#include "options.h"

#include <cwchar>
#include <string_view>

namespace wininspect {

const wchar_t kUsage[] =
    L"usage: wininspect [--title T] [--class C] [--pid N] [--hidden] [--wait MS] [--list | --gone | --close]\n"
    L"  prints the matching top-level window and its controls as JSON (UTF-8)\n"
    L"  --wait MS   wait up to MS milliseconds for the window (with --gone: for it to go)\n"
    L"  --hidden    also match hidden windows\n"
    L"  exit code: 0 done, 1 usage, 2 no such window, 3 window still there (--gone)\n";

namespace {

// Accepts plain decimal digits only, with no sign or spaces. At most 10 digits keep the 64-bit
// accumulator far from overflow, and the MAXDWORD check then decides: "4294967295" passes,
// "4294967296" and "" are rejected.
std::optional<DWORD> ParseNumber(std::wstring_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    unsigned long long value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    if (value > MAXDWORD) return std::nullopt;
    return static_cast<DWORD>(value);
}

struct Flag {
    const wchar_t* name;
    bool takesValue;
    // Returns false to reject the value. Flags without a value are called with an empty view.
    bool (*apply)(Options&, std::wstring_view value);
};

constexpr Flag kFlags[] = {
    {L"--title", true, [](Options& o, std::wstring_view v) { o.query.title = std::wstring(v); return true; }},
    {L"--class", true, [](Options& o, std::wstring_view v) { o.query.className = std::wstring(v); return true; }},
    {L"--pid", true, [](Options& o, std::wstring_view v) { return (o.query.processId = ParseNumber(v)).has_value(); }},
    {L"--wait", true,
     [](Options& o, std::wstring_view v) {
         const auto ms = ParseNumber(v);
         // A bad value leaves waitMs at 0, but parsing stops there anyway because the lambda
         // returns false.
         o.waitMs = ms.value_or(0);
         return ms.has_value();
     }},
    {L"--hidden", false, [](Options& o, std::wstring_view) { return o.query.includeHidden = true; }},
    {L"--list", false, [](Options& o, std::wstring_view) { o.mode = Mode::List; return true; }},
    {L"--gone", false, [](Options& o, std::wstring_view) { o.mode = Mode::Gone; return true; }},
    {L"--close", false, [](Options& o, std::wstring_view) { o.mode = Mode::Close; return true; }},
};

const Flag* FindFlag(std::wstring_view name) {
    for (const auto& flag : kFlags) {
        if (name == flag.name) return &flag;
    }
    return nullptr;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, wchar_t** argv, std::wstring& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        // Names must match exactly and case-sensitively, so "--Title" is reported as unknown.
        const Flag* flag = FindFlag(argv[i]);
        if (!flag) {
            error = L"unknown argument: " + std::wstring(argv[i]);
            return std::nullopt;
        }
        std::wstring_view value;
        if (flag->takesValue) {
            if (i + 1 >= argc) {
                error = std::wstring(flag->name) + L" needs a value";
                return std::nullopt;
            }
            // The next argument is consumed as the value even if it looks like a flag, so "--title
            // --list" sets the title to "--list".
            value = argv[++i];
        }
        if (!flag->apply(options, value)) {
            error = L"bad value for " + std::wstring(flag->name) + L": " + std::wstring(value);
            return std::nullopt;
        }
    }
    // --hidden alone selects nothing; it only widens a title, class or pid match.
    const bool selects = options.query.title || options.query.className || options.query.processId;
    if (options.mode != Mode::List && !selects) {
        error = L"say which window: --title, --class or --pid";
        return std::nullopt;
    }
    return options;
}

}  // namespace wininspect
