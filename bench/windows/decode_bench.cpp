// decode_bench: how long the Windows build's decoders take, one picture at a time, the way the
// saver decodes a photo (from memory, full size, the last bitmap handed back for reuse).
//   decode_bench <repeats> <picture>...
// prints per picture its size, the best and median time of one decode on the performance counter
// and the processor time of all repeats divided by their number (this thread's user + kernel
// time, which other processes disturb less than the clock; Windows and Wine count it in steps of
// 10 to 16 ms, hence over all repeats).

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "gfx/codec/decode.h"

namespace {

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

double ThreadMilliseconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) / 1e4;  // 100 ns ticks
}

double CounterMilliseconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) * 1e3 / double(frequency.QuadPart);
}

}  // namespace

int main() {
    int argc = 0;
    std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    const int repeats = argc >= 3 ? _wtoi(argv.get()[1]) : 0;
    if (!argv || repeats < 1) {
        std::fputs("usage: decode_bench <repeats> <picture>...\n", stderr);
        return 2;
    }
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const wchar_t* name = argv.get()[i];
        std::ifstream in(name, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const wchar_t* dot = std::wcsrchr(name, L'.');
        const std::string extension = dot ? std::string(dot, dot + std::wcslen(dot)) : std::string();

        gfx::Bitmap32 recycled;
        std::vector<double> times;
        int width = 0, height = 0;
        const double processorStart = ThreadMilliseconds();
        for (int r = 0; r < repeats; ++r) {
            gfx::codec::DecodeOptions options;
            options.recycled = &recycled;
            const double start = CounterMilliseconds();
            auto result = gfx::codec::DecodePicture(bytes, extension, options);
            times.push_back(CounterMilliseconds() - start);
            if (!result.ok()) {
                std::fprintf(stderr, "%ls: %s\n", name, result.error().c_str());
                ++failed;
                break;
            }
            width = result->bitmap.width();
            height = result->bitmap.height();
            recycled = std::move(result->bitmap);
        }
        if (int(times.size()) != repeats) continue;
        const double processorEach = (ThreadMilliseconds() - processorStart) / repeats;
        std::sort(times.begin(), times.end());
        std::printf("%ls: %dx%d, %zu bytes, best %.1f ms, median %.1f ms, processor %.1f ms per decode, %d decodes\n",
                    name, width, height, bytes.size(), times.front(), times[times.size() / 2], processorEach, repeats);
    }
    return failed ? 1 : 0;
}
