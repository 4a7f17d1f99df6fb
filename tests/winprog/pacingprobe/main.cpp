// pacingprobe <width> <height> <frame delay ms> <steps | speed<n>> <effect>...
//
// "speed4" gives each transition the saver's step count for the width at effect speed 4 (the
// default setting), as a show on that screen would run it. The first line says "steps <n>".
//
// A borderless window of width x height at the screen's top-left corner shows a picture for a
// second, as a show's first item, then plays each effect in turn through TransitionWorker,
// between two pictures that vary in every pixel, as the saver does. For
// each effect one line on stdout:
//   effect <n> frames <f> real_ms <r> designed_ms <d> ratio <r/d> worst_gap_ms <g> first_ms <s>
//   paint_ms <p> blit_ms <b> worst_frame_ms <w> start_ms <t> last_ms <l> call_ms <c> name <name>
// where the designed duration is frames x frame delay, the real one runs from Start to the
// completion notification (final paint included), the worst gap is the longest time between two
// frames reaching the screen, and first_ms the time from Start to the first frame on the screen
// (taking the pictures, starting the worker, the effect's start-up); paint_ms and blit_ms are the
// window thread's mean time per frame for applying the frame to the display and for blitting it,
// worst_frame_ms the most one frame took for both, start_ms the time Start itself took on the
// window thread and last_ms the time from the last frame on the screen to the completion
// notification (the final paint and the worker's end); call_ms is the worker's mean time per frame
// in its calls to the window thread, which is paint_ms + blit_ms and the hand-over between the two
// threads. Then "done". Exit code 0, or 2 for bad arguments.
//
// Before the first effect, one line gives the least a whole-screen frame costs the window thread
// on this machine, without any effect around it: the mean over 20 frames of copying a whole
// picture into the display on two threads (as a slide's frame does) and of mixing the two
// pictures into it (as a crossfade's frame does), each followed by the blit of the whole display:
//   floor copy_blit_ms <c> mix_blit_ms <m>
// Where these exceed the frame delay no effect that changes the whole screen every frame can keep
// its designed pace: such a frame lasts its own work.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "common/effects/effect_catalogue.h"
#include "gfx/bitmap32.h"
#include "gfx/draw.h"
#include "saver/frame_timing.h"
#include "saver/transition_worker.h"
#include "trans/row_splitter.h"
#include "trans/step_count.h"
#include "gfx/dib_section_win.h"
#include "handles/handles.h"
#include "win/window.h"

namespace {

constexpr UINT kNextMessage = WM_APP + 10;
constexpr UINT_PTR kFirstTimer = 1;
constexpr UINT kFirstItemMs = 1000;

gfx::Bitmap32 Picture(int w, int h, uint32_t seed) {
    gfx::Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y) {
        gfx::Pixel* row = b.row(y);
        for (int x = 0; x < w; ++x) {
            const uint32_t r = uint32_t(x) * 255 / uint32_t(w), g = uint32_t(y) * 255 / uint32_t(h);
            row[x] = 0xFF000000u | r << 16 | g << 8 | ((uint32_t(x) ^ uint32_t(y) ^ seed) & 0xFF);
        }
    }
    return b;
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class ProbeWindow final : public win::Window {
public:
    ProbeWindow(int w, int h, int frameDelay, int steps, std::vector<int> effects)
        : w_(w), h_(h), frameDelay_(frameDelay), steps_(steps), effects_(std::move(effects)) {
        pictures_[0] = Picture(w, h, 0x5A);
        pictures_[1] = Picture(w, h, 0xC3);
        display_.Assign(pictures_[0]);
        RegisterClassOnce(L"SaverPacingProbe", static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        Create(WS_EX_TOPMOST, L"SaverPacingProbe", L"Pacing Probe", WS_POPUP, 0, 0, w, h, nullptr);
        ::ShowWindow(hwnd(), SW_SHOW);
        ::UpdateWindow(hwnd());
        // As in a show: the transition pictures are made while the first picture shows, which
        // it does for at least a second.
        worker_.Reserve(w, h);
        ::SetTimer(hwnd(), kFirstTimer, kFirstItemMs, nullptr);
    }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_PAINT: {
                win::PaintScope paint(hwnd());
                display_.Draw(paint.dc(), RECT{0, 0, w_, h_});
                return 0;
            }
            case kNextMessage:
                Next();
                return 0;
            case WM_TIMER:
                if (wp == kFirstTimer) {
                    ::KillTimer(hwnd(), kFirstTimer);
                    MeasureFloor();
                    Next();
                }
                return 0;
            case WM_DESTROY:
                ::PostQuitMessage(0);
                return 0;
            default:
                return Window::HandleMessage(msg, wp, lp);
        }
    }

    void Next() {
        if (next_ >= effects_.size()) {
            Say("done");
            ::DestroyWindow(hwnd());
            return;
        }
        const int effect = effects_[next_++];
        shown_ = 1 - shown_;
        // As the show's composer does, the next frame is drawn in the memory the last transition
        // gave back, and given to the worker whole.
        frame_ = pictures_[shown_];
        started_ = clock_.TickCount();
        const auto before = std::chrono::steady_clock::now();
        const bool running = worker_.StartExchanging(hwnd(), display_, frame_, true, effect, frameDelay_, steps_,
                                                     [this, effect] { Finished(effect); });
        startMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        if (!running) {
            Say("effect " + std::to_string(effect) + " did not run");
            ::PostMessageW(hwnd(), kNextMessage, 0, 0);
        }
    }

    // Whole-screen frames with the worker's own pieces: its row splitter, row copy and mix, and
    // the display's blit. The display shows the first picture again afterwards.
    void MeasureFloor() {
        constexpr int kFrames = 20;
        trans::RowSplitter splitter;
        const trans::PixelRows target{display_.bits(), w_, h_};
        const gfx::Bitmap32& a = pictures_[0];
        const gfx::Bitmap32& b = pictures_[1];
        win::WindowDc dc(hwnd());
        // `draw(frame)` gives the draw of each frame's rows, which both threads run at once.
        const auto frames = [&](const auto& draw) {
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0; k < kFrames; ++k) {
                splitter.Run(draw(k), target, w_, 0, h_);
                display_.Blit(dc.get(), RECT{0, 0, w_, h_});
                ::GdiFlush();
            }
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
        };
        const double copyMs = frames([&](int frame) -> trans::RowDraw {
            const gfx::Bitmap32& from = frame % 2 ? a : b;
            return [&from, this](const trans::PixelRows& t, int top, int bottom) {
                for (int y = top; y < bottom; ++y) gfx::CopyPixels(t.row(y), from.row(y), size_t(w_));
            };
        });
        const double mixMs = frames([&](int frame) -> trans::RowDraw {
            const auto weight = uint8_t(8 + frame * 12);
            return [&a, &b, weight, this](const trans::PixelRows& t, int top, int bottom) {
                for (int y = top; y < bottom; ++y) gfx::MixRow(t.row(y), a.row(y), b.row(y), size_t(w_), weight);
            };
        });
        char line[120];
        std::snprintf(line, sizeof line, "floor copy_blit_ms %.2f mix_blit_ms %.2f", copyMs, mixMs);
        Say(line);
        display_.Assign(pictures_[0]);
        display_.Blit(dc.get(), RECT{0, 0, w_, h_});
    }

    void Finished(int effect) {
        const uint32_t real = clock_.TickCount() - started_;
        const std::vector<uint32_t>& ends = worker_.LastFrameEnds();
        const uint32_t first = ends.empty() ? 0 : ends.front() - started_;
        const uint32_t last = ends.empty() ? 0 : clock_.TickCount() - ends.back();
        uint32_t worstGap = 0;
        for (size_t k = 1; k < ends.size(); ++k) worstGap = std::max(worstGap, ends[k] - ends[k - 1]);
        const double designed = double(ends.size()) * frameDelay_;
        const saver::TransitionWorker::WindowThreadCosts& costs = worker_.LastCosts();
        const double frames = std::max<double>(1, double(ends.size()));
        char line[300];
        std::snprintf(line, sizeof line,
                      "effect %d frames %zu real_ms %lu designed_ms %.0f ratio %.3f worst_gap_ms %u first_ms %u "
                      "paint_ms %.2f blit_ms %.2f worst_frame_ms %.2f start_ms %.2f last_ms %u call_ms %.2f name %s",
                      effect, ends.size(), static_cast<unsigned long>(real), designed,
                      designed > 0 ? double(real) / designed : 0.0, worstGap, first, costs.paintMs / frames,
                      costs.blitMs / frames, costs.worstFrameMs, startMs_, last, costs.workerCallMs / frames,
                      std::string(effects::EffectName(effect)).c_str());
        Say(line);
        ::PostMessageW(hwnd(), kNextMessage, 0, 0);
    }

    int w_, h_, frameDelay_, steps_;
    std::vector<int> effects_;
    size_t next_ = 0;
    gfx::Bitmap32 pictures_[2];  // opaque
    gfx::Bitmap32 frame_;         // the frame handed to the worker
    int shown_ = 0;
    saver::SystemFrameClock clock_;  // the worker's clock
    uint32_t started_ = 0;
    double startMs_ = 0;  // Start's own time on this thread
    win::DibSection display_;
    saver::TransitionWorker worker_;  // after the display it paints on
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) {
        std::fputs("usage: pacingprobe <width> <height> <frame delay ms> <steps | speed<n>> <effect>...\n", stderr);
        return 2;
    }
    const int w = int(std::wcstol(argv[1], nullptr, 10)), h = int(std::wcstol(argv[2], nullptr, 10));
    const int delay = int(std::wcstol(argv[3], nullptr, 10));
    const std::wstring stepsArg = argv[4];
    const int steps = stepsArg.rfind(L"speed", 0) == 0
                          ? trans::StepCountFor(w, int(std::wcstol(stepsArg.c_str() + 5, nullptr, 10)))
                          : int(std::wcstol(stepsArg.c_str(), nullptr, 10));
    std::vector<int> effects;
    for (int k = 5; k < argc; ++k) effects.push_back(int(std::wcstol(argv[k], nullptr, 10)));
    if (w <= 0 || h <= 0 || delay < 0 || steps <= 0) {
        std::fputs("pacingprobe: bad size, delay or steps\n", stderr);
        return 2;
    }
    std::printf("steps %d\n", steps);
    std::fflush(stdout);
    ProbeWindow window(w, h, delay, steps, std::move(effects));
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
