#include "saver/transition_worker.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/debug_output.h"
#include "common/random.h"
#include "gfx/draw.h"
#include "saver/frame_timing.h"
#include "trans/bitmap_painter.h"
#include "trans/paint_batch.h"
#include "trans/row_splitter.h"
#include "trans/runner.h"
#include "handles/handles.h"
#include "win/message_wait.h"
#include "win/window.h"

namespace saver {

namespace {

constexpr wchar_t kPortClass[] = L"SaverTransitionPort";
constexpr UINT kPaintMessage = WM_APP + 1;  // wParam: the run's serial; lParam: PaintRequest*
constexpr UINT kEndedMessage = WM_APP + 2;  // wParam: the run's serial
constexpr UINT kDrawMessage = WM_APP + 3;   // wParam: the run's serial; lParam: DrawRequest*; result: drawn
constexpr UINT kFrameMessage = WM_APP + 4;  // wParam: the run's serial; lParam: PaintBatch*: the frame ends
constexpr UINT kBatchMessage = WM_APP + 5;  // wParam: the run's serial; lParam: PaintBatch*

// inFrame: the paint belongs to a frame, whose end blits everything the frame changed at once;
// otherwise (the final paint) it is shown straight away.
struct PaintRequest {
    const gfx::Bitmap32* source;
    const trans::PaintCall* call;
    bool inFrame;
};

struct DrawRequest {
    const gfx::Rect* changed;
    const trans::RowDraw* draw;
    bool inFrame;
};

// Hands each paint, and each frame an effect draws straight into the display, to the window's
// thread and waits until it has been carried out there. A frame's paints from the new and the old
// picture travel together at the frame's end (or before anything that must follow them), to be
// carried out in one pass over the display's rows.
class CrossThreadPainter final : public trans::Painter {
public:
    CrossThreadPainter(HWND port, uint64_t serial, trans::FrameClock& clock, std::vector<uint32_t>& frameEnds,
                       double& frameCallMs)
        : port_(port), serial_(serial), clock_(clock), frameEnds_(frameEnds), frameCallMs_(frameCallMs) {}

    void Paint(const gfx::Bitmap32& source, const trans::PaintCall& call) override {
        if (inFrame_ && batch_.Keep(source, call)) return;
        SendBatch();
        PaintRequest request{&source, &call, inFrame_};
        Send(kPaintMessage, &request);
    }
    bool Draw(const gfx::Rect& changed, const trans::RowDraw& draw) override {
        SendBatch();
        DrawRequest request{&changed, &draw, inFrame_};
        return Send(kDrawMessage, &request) != 0;
    }
    void BeginFrame() override { inFrame_ = true; }
    // The window's thread carries out the kept paints and blits what the frame changed before it
    // returns: the frame is on the screen then.
    void EndFrame() override {
        EndOnWindowThread();
        inFrame_ = false;
        frameEnds_.push_back(clock_.TickCount());
    }
    // A frame the runner left without painting (its end came first) still counts as open: what
    // was painted after it, the final paint, is shown here.
    void Flush() {
        if (inFrame_) EndOnWindowThread();
        inFrame_ = false;
    }

private:
    // A synchronous call to the window's thread; the time the calls within a frame take (its end
    // included) is summed up.
    LRESULT Send(UINT message, const void* request) {
        const auto start = std::chrono::steady_clock::now();
        const LRESULT result = ::SendMessageW(port_, message, WPARAM(serial_), reinterpret_cast<LPARAM>(request));
        if (inFrame_)
            frameCallMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return result;
    }
    void SendBatch() {
        if (batch_.empty()) return;
        Send(kBatchMessage, &batch_);
        batch_.clear();
    }
    void EndOnWindowThread() {
        Send(kFrameMessage, &batch_);
        batch_.clear();
    }

    bool inFrame_ = false;
    trans::PaintBatch batch_;
    HWND port_;
    uint64_t serial_;
    trans::FrameClock& clock_;
    std::vector<uint32_t>& frameEnds_;
    double& frameCallMs_;
};

// Whether the display covers a width x height picture from its top-left corner.
bool Covers(const win::DibSection& display, int width, int height) {
    return display.bits() && display.width() >= width && display.height() >= height;
}

void Apply(win::DibSection& display, const gfx::Bitmap32& source, const trans::PaintCall& call) {
    gfx::Pixel* bits = display.bits();
    if (!bits) return;
    ::GdiFlush();  // anything GDI still has to draw into the section lands before our pixels
    trans::PaintInto(trans::PixelRows{bits, display.width(), display.height()}, source, call);
}

// The changed part of the display onto the target's client area; the whole display, stretched,
// when the target is not the display's size (a preview frame scaled for the screen's DPI).
void ShowOnTarget(HWND target, const win::DibSection& display, const gfx::Rect& changed) {
    if (!::IsWindow(target)) return;
    RECT client{};
    ::GetClientRect(target, &client);
    win::WindowDc dc(target);
    if (!dc.get()) return;
    if (client.right != display.width() || client.bottom != display.height()) {
        display.Draw(dc.get(), client);
        return;
    }
    const gfx::Rect r = gfx::Intersect(changed, {0, 0, display.width(), display.height()});
    display.Blit(dc.get(), RECT{r.left, r.top, r.right, r.bottom});
}

// Measures the window thread's time for one piece of a frame into `total` and `frame`.
class CostTimer {
public:
    CostTimer(double& total, double& frame) : total_(total), frame_(frame) {}
    ~CostTimer() {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        total_ += ms;
        frame_ += ms;
    }
    CostTimer(const CostTimer&) = delete;
    CostTimer& operator=(const CostTimer&) = delete;

private:
    double& total_;
    double& frame_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

uint64_t FreshSeed(uint64_t serial) {
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ (serial << 32);
}

}  // namespace

// A message-only window owned by the worker object: the worker's paint calls and its end arrive
// here, on the thread that made it, whatever window the transition paints on.
class TransitionWorker::PaintPort final : public win::Window {
public:
    explicit PaintPort(TransitionWorker& owner) : owner_(owner) {
        RegisterClassOnce(kPortClass, nullptr, nullptr, 0);
        if (!Create(0, kPortClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE))
            throw std::runtime_error("the transition worker's message window cannot be created");
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case kPaintMessage:
                owner_.Paint(uint64_t(wp), reinterpret_cast<const void*>(lp));
                return 0;
            case kEndedMessage:
                owner_.Ended(uint64_t(wp));
                return 0;
            case kDrawMessage:
                return owner_.Draw(uint64_t(wp), reinterpret_cast<const void*>(lp)) ? 1 : 0;
            case kFrameMessage:
                owner_.FrameDone(uint64_t(wp), reinterpret_cast<const void*>(lp));
                return 0;
            case kBatchMessage:
                owner_.ApplyBatch(uint64_t(wp), reinterpret_cast<const void*>(lp));
                return 0;
            default:
                return Window::HandleMessage(msg, wp, lp);
        }
    }

private:
    TransitionWorker& owner_;
};

struct TransitionWorker::Run {
    trans::TransitionFlags flags;  // this run's requests; the worker reads them
    uint64_t serial = 0;
    HWND target = nullptr;
    win::DibSection* display = nullptr;
    trans::TransitionParams params;
    trans::TransitionPictures pictures;
    trans::TransitionPictures spare;  // the pictures' memory once the worker is done with them
    std::function<void()> onFinished;
    std::vector<uint32_t> frameEnds;  // written by the worker while it runs
    double frameCallMs = 0;           // likewise
    gfx::Rect unshown;                // what the current frame changed so far (window's thread)
    WindowThreadCosts costs;          // window's thread
    double frameMs = 0;               // the current frame's share of costs
    win::UniqueHandle ended;  // manual reset; set by the worker once it no longer touches shared state
};

namespace {

void WorkerMain(const trans::TransitionParams& params, trans::TransitionPictures& pictures, trans::TransitionPictures& spare,
                trans::TransitionFlags& flags, std::vector<uint32_t>& frameEnds, double& frameCallMs, HWND port,
                uint64_t serial, HANDLE ended) {
    {
        FineTimerResolution resolution;
        SystemFrameClock clock;
        common::SeededRandom random(FreshSeed(serial));
        CrossThreadPainter painter(port, serial, clock, frameEnds, frameCallMs);
        trans::ExecuteTransition(params, pictures, trans::TransitionServices{flags, clock, painter, random}, &spare);
        painter.Flush();
    }
    ::SetEvent(ended);
    ::PostMessageW(port, kEndedMessage, WPARAM(serial), 0);
}

}  // namespace

TransitionWorker::TransitionWorker() : port_(std::make_unique<PaintPort>(*this)) {}

TransitionWorker::~TransitionWorker() {
    StopAndWait();
    if (reserver_.joinable()) reserver_.join();
}

void TransitionWorker::Reserve(int width, int height) {
    if (width <= 0 || height <= 0 || reserver_.joinable()) return;
    if (spare_.width() == width && spare_.height() == height) return;
    reserved_ = false;
    try {
        reserver_ = std::thread([this, width, height] {
            try {
                reserve_.NewPicture.SetSize(width, height);
                reserve_.OldPicture.SetSize(width, height);
                reserve_.Scratch.SetSize(width, height);
            } catch (...) {
                common::TraceCaughtException("transition pictures ahead");
                reserve_ = trans::TransitionPictures{};
            }
            reserved_ = true;
        });
    } catch (...) {
        common::TraceCaughtException("transition pictures ahead");  // the first Start makes them
    }
}

void TransitionWorker::TakeReserved() {
    if (!reserver_.joinable() || !reserved_) return;
    reserver_.join();
    if (spare_.width() != reserve_.width() || spare_.height() != reserve_.height()) spare_ = std::move(reserve_);
    reserve_ = trans::TransitionPictures{};
}

bool TransitionWorker::Start(HWND target, win::DibSection& display, const gfx::Bitmap32& frame, int effect,
                             int frameDelayMs, int steps, std::function<void()> onFinished) {
    return Launch(target, display, frame, nullptr, false, effect, frameDelayMs, steps, std::move(onFinished));
}

bool TransitionWorker::StartExchanging(HWND target, win::DibSection& display, gfx::Bitmap32& frame, bool opaque,
                                       int effect, int frameDelayMs, int steps, std::function<void()> onFinished) {
    return Launch(target, display, frame, &frame, opaque, effect, frameDelayMs, steps, std::move(onFinished));
}

bool TransitionWorker::Launch(HWND target, win::DibSection& display, const gfx::Bitmap32& frame,
                              gfx::Bitmap32* exchange, bool opaque, int effect, int frameDelayMs, int steps,
                              std::function<void()> onFinished) {
    if (run_) {
        // The old run ends; its notification runs, and a stop issued here is only this run's.
        run_->flags.StopRequested = true;
        Wait();
        Reap(true);
    }
    if (effect != 0 && !frame.empty()) {
        std::unique_ptr<Run> run;
        bool exchanged = false;
        try {
            run = std::make_unique<Run>();
            run->flags.Begin();
            run->serial = nextSerial_++;
            run->target = target;
            run->display = &display;
            run->params = trans::TransitionParams{effect, frameDelayMs, steps};
            run->onFinished = std::move(onFinished);
            run->ended.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
            if (!run->ended) throw std::runtime_error("no event for the transition worker");
            // The last run's memory (or what Reserve made) is filled again: at 4K fresh pictures
            // cost more in first touches than the copies themselves.
            TakeReserved();
            run->pictures = std::move(spare_);
            TakePictures(display, frame, exchange == nullptr, run->pictures);
            if (exchange) {
                std::swap(run->pictures.NewPicture, *exchange);
                exchanged = true;
            }
            run->pictures.newOpaque = exchange ? opaque : true;
            run->pictures.oldOpaque = true;
            Run& r = *run;
            jobs_.Post([&r, port = port_->hwnd()] {
                WorkerMain(r.params, r.pictures, r.spare, r.flags, r.frameEnds, r.frameCallMs, port, r.serial,
                           r.ended.get());
            });
            run_ = std::move(run);
            return true;
        } catch (...) {
            // Without a worker the picture still has to change.
            common::TraceCaughtException("transition worker start");
            if (exchanged) std::swap(run->pictures.NewPicture, *exchange);
        }
    }
    ShowAtOnce(target, display, exchange ? *exchange : frame);
    return false;
}

void TransitionWorker::TakePictures(const win::DibSection& display, const gfx::Bitmap32& frame, bool copyFrame,
                                    trans::TransitionPictures& pictures) {
    const int w = frame.width(), h = frame.height();
    gfx::Bitmap32& oldPicture = pictures.OldPicture;
    if (Covers(display, w, h)) {
        oldPicture.SetSizeForOverwrite(w, h);
    } else {
        oldPicture.SetSize(w, h);  // opaque black where the display is smaller
    }
    pictures.Scratch.SetSizeForOverwrite(w, h);
    if (copyFrame) pictures.NewPicture.SetSizeForOverwrite(w, h);
    const gfx::Pixel* shown = display.bits();
    if (shown) ::GdiFlush();  // what GDI still draws into the section lands first
    const int shownRows = shown ? std::min(h, display.height()) : 0;
    const size_t shownColumns = size_t(std::min(w, display.width()));
    // What the display shows now is the old picture; the new one is the frame. Both copies are
    // opaque (the screen shows no alpha, and the fades need none) and shared with the helper
    // thread: at 4K they are most of what a start costs this thread.
    DrawRows(trans::PixelRows::Of(oldPicture), gfx::Rect{0, 0, w, h},
             [&](const trans::PixelRows&, int top, int bottom) {
                 for (int y = top; y < std::min(bottom, shownRows); ++y) {
                     gfx::CopyRowOpaque(oldPicture.row(y), shown + size_t(y) * size_t(display.width()), shownColumns);
                 }
                 if (!copyFrame) return;
                 for (int y = top; y < bottom; ++y) gfx::CopyRowOpaque(pictures.NewPicture.row(y), frame.row(y), size_t(w));
             });
}

void TransitionWorker::ShowAtOnce(HWND target, win::DibSection& display, const gfx::Bitmap32& frame) {
    const gfx::Rect whole = frame.bounds();
    Apply(display, frame, trans::PaintCall{trans::Surface::New, whole, whole});
    ShowOnTarget(target, display, whole);
}

void TransitionWorker::Paint(uint64_t serial, const void* request) {
    if (!run_ || run_->serial != serial) return;
    CostTimer timer(run_->costs.paintMs, run_->frameMs);
    const auto& r = *static_cast<const PaintRequest*>(request);
    win::DibSection& display = *run_->display;
    const gfx::Rect rows = gfx::Intersect(r.call->DestRect, {0, 0, display.width(), display.height()});
    if (display.bits() && trans::PaintRowsSplittable(*r.source, *r.call) && !rows.empty()) {
        // A large copy or stretch (a slide moves the whole picture, the final paint covers it) is
        // shared with the helper thread, and only rows it changed are shown: the final paint
        // usually finds the last frame's picture in place.
        ::GdiFlush();
        Changed(PaintChangedRows(*r.source, *r.call, rows), r.inFrame);
        return;
    }
    Apply(display, *r.source, *r.call);
    Changed(r.call->DestRect, r.inFrame);
}

gfx::Rect TransitionWorker::PaintChangedRows(const gfx::Bitmap32& source, const trans::PaintCall& call,
                                             const gfx::Rect& rows) {
    win::DibSection& display = *run_->display;
    std::mutex mutex;
    gfx::Rect changed;
    DrawRows(trans::PixelRows{display.bits(), display.width(), display.height()}, rows,
             [&](const trans::PixelRows& target, int top, int bottom) {
                 const gfx::Rect band = trans::CopyChangedRows(target, source, call, top, bottom);
                 std::lock_guard lock(mutex);
                 changed = gfx::Enclose(changed, band);
             });
    return changed;
}

void TransitionWorker::Changed(const gfx::Rect& rect, bool inFrame) {
    const gfx::Rect r = gfx::Intersect(rect, {0, 0, run_->display->width(), run_->display->height()});
    if (r.empty()) return;
    if (inFrame) {
        run_->unshown = gfx::Enclose(run_->unshown, r);
    } else {
        ShowOnTarget(run_->target, *run_->display, r);
    }
}

void TransitionWorker::ShowUnshown() {
    if (!run_ || run_->unshown.empty()) return;
    {
        CostTimer timer(run_->costs.blitMs, run_->frameMs);
        ShowOnTarget(run_->target, *run_->display, run_->unshown);
    }
    run_->unshown = {};
}

void TransitionWorker::ApplyBatch(uint64_t serial, const void* batch) {
    if (!run_ || run_->serial != serial || !batch) return;
    const auto& b = *static_cast<const trans::PaintBatch*>(batch);
    win::DibSection& display = *run_->display;
    const gfx::Rect rows = gfx::Intersect(b.bounds(), {0, 0, display.width(), display.height()});
    if (b.empty() || !display.bits() || rows.empty()) return;
    CostTimer timer(run_->costs.paintMs, run_->frameMs);
    ::GdiFlush();
    if (b.paints().size() == 1) {
        const trans::SourcedPaint& only = b.paints().front();
        Changed(PaintChangedRows(*only.source, only.call, rows), true);
        return;
    }
    DrawRows(trans::PixelRows{display.bits(), display.width(), display.height()}, rows,
             [&](const trans::PixelRows& target, int top, int bottom) {
                 trans::PaintRowsTogether(target, b.paints(), top, bottom);
             });
    Changed(rows, true);
}

void TransitionWorker::FrameDone(uint64_t serial, const void* batch) {
    if (!run_ || run_->serial != serial) return;
    ApplyBatch(serial, batch);
    ShowUnshown();
    run_->costs.worstFrameMs = std::max(run_->costs.worstFrameMs, run_->frameMs);
    run_->frameMs = 0;
}

void TransitionWorker::DrawRows(const trans::PixelRows& target, const gfx::Rect& rows, const trans::RowDraw& draw) {
    if (!splitter_ && rows.width() * (long long)rows.height() >= trans::RowSplitter::kMinSplitPixels) {
        try {
            splitter_ = std::make_unique<trans::RowSplitter>();
        } catch (...) {
            common::TraceCaughtException("transition helper thread");  // drawn on this thread alone
        }
    }
    try {
        if (splitter_) {
            splitter_->Run(draw, target, rows.width(), rows.top, rows.bottom);
        } else {
            draw(target, rows.top, rows.bottom);
        }
    } catch (...) {
        // The frame stays partly drawn; the next frame or the final paint covers it.
        common::TraceCaughtException("transition frame");
    }
}

bool TransitionWorker::Draw(uint64_t serial, const void* request) {
    if (!run_ || run_->serial != serial) return true;  // a run already reaped: its frame is dropped
    const auto& r = *static_cast<const DrawRequest*>(request);
    win::DibSection& display = *run_->display;
    gfx::Pixel* bits = display.bits();
    if (!bits) return true;  // as for a paint: nothing to draw on
    const trans::PixelRows target{bits, display.width(), display.height()};
    const gfx::Rect& changed = *r.changed;
    if (gfx::Intersect(changed, target.bounds()) != changed) return false;  // drawn in the effect's picture
    CostTimer timer(run_->costs.paintMs, run_->frameMs);
    ::GdiFlush();
    DrawRows(target, changed, *r.draw);
    Changed(changed, r.inFrame);
    return true;
}

void TransitionWorker::Ended(uint64_t serial) {
    if (run_ && run_->serial == serial) Reap(true);
}

void TransitionWorker::Wait() {
    // The worker may be blocked in a paint call to this thread: carry those out while waiting.
    win::WaitServingSentMessages(run_->ended.get());
}

void TransitionWorker::Reap(bool notify) {
    ShowUnshown();  // a frame the worker left before its end
    std::unique_ptr<Run> run = std::move(run_);
    // Every caller comes after the worker's end (its message, or Wait), so this does not block;
    // the run's memory is then no longer the worker's.
    ::WaitForSingleObject(run->ended.get(), INFINITE);
    lastFrameEnds_ = std::move(run->frameEnds);
    lastCosts_ = run->costs;
    lastCosts_.workerCallMs = run->frameCallMs;
    spare_ = std::move(run->spare);
    if (notify && run->onFinished) run->onFinished();
}

void TransitionWorker::RequestSkip() {
    if (run_) run_->flags.SkipRequested = true;
}

void TransitionWorker::RequestStop(bool suppressFinalPaint) {
    if (!run_) return;
    if (suppressFinalPaint) run_->flags.SuppressFinalPaint = true;
    run_->flags.StopRequested = true;
}

void TransitionWorker::SkipAndWait() {
    if (!run_) return;
    run_->flags.SkipRequested = true;
    Wait();
    Reap(true);
}

void TransitionWorker::StopAndWait() {
    if (!run_) return;
    run_->flags.StopRequested = true;
    Wait();
    Reap(false);
}

}  // namespace saver
