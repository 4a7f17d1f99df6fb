// transplay <effect> <frame delay ms> <steps>
// transplay --has-effect <number>     prints 1 when this build's catalogue has the effect, else 0
//
// A 320 x 240 window "Transition Play" shows the old picture. A left click starts the transition
// to the new picture through TransitionWorker; a right click sets SkipRequested. Closing the
// window stops a running transition and waits for it. Lines on stdout tell the test what happened:
//   ready | started <1 if a worker runs, else 0> | finished <ms> clean|still-running | closed <running> <ms>
// Exit code 0, or 2 for bad arguments.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>

#include "common/random.h"
#include "gfx/bitmap32.h"
#include "saver/transition_worker.h"
#include "trans/effect_catalogue.h"
#include "gfx/dib_section_win.h"
#include "handles/handles.h"
#include "win/window.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr wchar_t kTitle[] = L"Transition Play";

// Distinct in every pixel, so any frame that mixes them differs from both. The test rebuilds both
// from these formulas.
gfx::Pixel OldPixel(int x, int y) { return gfx::MakePixel(255, uint8_t(x * 255 / (kWidth - 1)), 40, uint8_t(y)); }
gfx::Pixel NewPixel(int x, int y) {
    const bool check = ((x / 16) + (y / 16)) % 2 == 0;
    return gfx::MakePixel(255, check ? 250 : 120, uint8_t(200 - y / 2), check ? 20 : 90);
}

template <typename F>
gfx::Bitmap32 Picture(F pixel) {
    gfx::Bitmap32 b(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) b.at(x, y) = pixel(x, y);
    return b;
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class PlayWindow final : public win::Window {
public:
    PlayWindow(int effect, int frameDelay, int steps)
        : effect_(effect), frameDelay_(frameDelay), steps_(steps), newPicture_(Picture(NewPixel)) {
        display_.Assign(Picture(OldPixel));
        RegisterClassOnce(L"SaverTransitionPlay", static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        Create(0, L"SaverTransitionPlay", kTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, kWidth, kHeight,
               nullptr);
        win::CentreWithClientSize(hwnd(), kWidth, kHeight);
        ::ShowWindow(hwnd(), SW_SHOW);
    }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_PAINT: {
                win::PaintScope paint(hwnd());
                display_.Draw(paint.dc(), RECT{0, 0, kWidth, kHeight});
                return 0;
            }
            case WM_LBUTTONDOWN: {
                started_ = Clock::now();
                const bool running = worker_.Start(hwnd(), display_, newPicture_, effect_, frameDelay_, steps_,
                                                   [this] { Finished(); });
                Say("started " + std::to_string(running ? 1 : 0));
                return 0;
            }
            case WM_RBUTTONDOWN:
                worker_.RequestSkip();
                return 0;
            case WM_CLOSE: {
                const bool running = worker_.Running();
                const auto closing = Clock::now();
                worker_.StopAndWait();
                Say("closed " + std::to_string(running ? 1 : 0) + " " + std::to_string(MsSince(closing)));
                ::DestroyWindow(hwnd());
                return 0;
            }
            case WM_DESTROY:
                ::PostQuitMessage(0);
                return 0;
            default:
                return Window::HandleMessage(msg, wp, lp);
        }
    }

    void Finished() {
        // The notification comes after the worker has ended: nothing may be running any more.
        const bool clean = !worker_.Running();
        Say("finished " + std::to_string(MsSince(started_)) + (clean ? " clean" : " still-running"));
    }

    int effect_, frameDelay_, steps_;
    gfx::Bitmap32 newPicture_;
    win::DibSection display_;
    saver::TransitionWorker worker_;  // after the display it paints on
    Clock::time_point started_{};
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"--has-effect") == 0) {
        common::SeededRandom random(1);
        const trans::EffectSetup setup{kWidth, kHeight, 32, random};
        Say(trans::MakeEffect(int(std::wcstol(argv[2], nullptr, 10)), setup) ? "1" : "0");
        return 0;
    }
    if (argc != 4) {
        std::fputs("usage: transplay <effect> <frame delay ms> <steps>\n", stderr);
        return 2;
    }
    PlayWindow window(int(std::wcstol(argv[1], nullptr, 10)), int(std::wcstol(argv[2], nullptr, 10)),
                      int(std::wcstol(argv[3], nullptr, 10)));
    Say("ready");
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
