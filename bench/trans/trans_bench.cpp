// The slowest frame of every effect at 3840 x 2160 (speed 4), as a ratio to one memcpy of a whole
// frame timed beside that effect's own runs in the same way, worst painted first. Figures per effect:
//
//   compute   what the frame itself costs: its geometry and whatever it draws into Scratch, with
//             paints going to a painter that does nothing. The copy to the screen is left out.
//   painted   the same frame with every paint applied to a 3840 x 2160 display bitmap, which is
//             what the Windows worker has done when it blits: the frame's paints from the new and
//             the old picture carried out together at its end, row by row (PaintRowsTogether;
//             a frame of one such paint writes only the rows that differ, CopyChangedRows),
//             and frames that an effect draws straight into the display (mixes, stretches, shape
//             reveals) drawn there, their rows split over two threads as the worker does; such a
//             split counts as the caller's time plus whatever the helper's half took longer than
//             the caller's (the frame's time on two free cores), so a busy machine does not read
//             as a fast one.
//   median    the painted run's median frame: what a frame typically costs, where the slowest
//             one also catches whatever else the machine did to memory at that moment.
//   frame     which frame of the painted run is the slowest.
//   start-up  the work before the first frame: making the effect and preparing its pictures.
//             The old picture stays on the screen meanwhile, so it delays the start instead of
//             making a frame late.
//
// A ratio below 1 means no frame costs more than copying the full picture once. Every figure is
// the thread's CPU time (time the work took, not time it spent preempted on a shared machine).
// Each effect plays three times, in three passes over all effects, so its runs lie minutes apart;
// every frame counts with its best time of the three and the slowest of those is the figure, so a
// frame that something else slowed down once does not make it. The memcpy an effect's figures are
// divided by is timed the same way: right after each painted run, kCopiesPerRun copies of the new
// picture into the display bitmap the frames paint, each copy counting with its best time of the
// three runs and the slowest of those the anchor. A copy thus meets the machine as that effect's
// frames met it; having fewer chances than an effect's hundreds of frames to catch a slow moment,
// it errs, if at all, toward a quicker anchor and a higher ratio. Copies before and after all effects are
// printed to show how quiet the machine was. A whole table takes about 5 minutes on two cores;
// `--benchmark_filter='effect/11[5-6]/'` times some effects only.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <time.h>
#include <utility>
#include <vector>

#include "common/effects/effect_catalogue.h"
#include "common/random.h"
#include "gfx/pixel_path.h"
#include "trans/bitmap_painter.h"
#include "trans/clock.h"
#include "trans/effect_catalogue.h"
#include "trans/paint_batch.h"
#include "trans/row_splitter.h"
#include "trans/runner.h"
#include "trans/step_count.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kSpeed = 4;
constexpr int kRuns = 3;
constexpr int kCopiesPerRun = 5;

// Opaque pictures whose pixels vary, like the photographs the saver shows.
gfx::Bitmap32 Picture(uint32_t seed) {
    gfx::Bitmap32 b(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        gfx::Pixel* row = b.row(y);
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t r = uint32_t(x) * 255 / kWidth, g = uint32_t(y) * 255 / kHeight;
            row[x] = 0xFF000000u | r << 16 | g << 8 | ((uint32_t(x) ^ uint32_t(y) ^ seed) & 0xFF);
        }
    }
    return b;
}

struct Surfaces {
    trans::TransitionPictures pictures;
    gfx::Bitmap32 oldPicture;  // kept apart: fades change their pictures' alpha
    gfx::Bitmap32 display;     // what the screen shows
    trans::RowSplitter splitter;
};

Surfaces& Shared() {
    static Surfaces s;
    static const bool filled = [] {
        s.oldPicture = Picture(0x5A);
        s.pictures.NewPicture = Picture(0xC3);
        s.pictures.OldPicture = s.oldPicture;
        s.pictures.Scratch.SetSize(kWidth, kHeight);
        // Opaque, and known to be, as the Windows worker hands them over.
        s.pictures.newOpaque = s.pictures.oldOpaque = true;
        s.display = s.oldPicture;
        return true;
    }();
    (void)filled;
    return s;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times each frame from its start to its last paint; with a display, applies the paints to it.
class FrameTimer final : public trans::Painter {
public:
    FrameTimer(gfx::Bitmap32* display, trans::RowSplitter& splitter) : display_(display), splitter_(splitter) {}

    void Paint(const gfx::Bitmap32& source, const trans::PaintCall& call) override {
        // A frame's paints from the new and the old picture are carried out together at its end,
        // as the worker does.
        if (display_ && inFrame_ && batch_.Keep(source, call)) return;
        ApplyBatch();
        if (display_) {
            // Large copies are split over the two threads and write only rows that differ, as the
            // worker does.
            const gfx::Rect rows = gfx::Intersect(call.DestRect, display_->bounds());
            if (!trans::PaintRowsSplittable(source, call) || rows.empty()) {
                trans::PaintInto(trans::PixelRows::Of(*display_), source, call);
                return;
            }
            PaintChangedRows(source, call, rows);
        } else {
            benchmark::DoNotOptimize(&source);
            benchmark::DoNotOptimize(&call);
        }
    }
    bool Draw(const gfx::Rect& changed, const trans::RowDraw& draw) override {
        ApplyBatch();
        if (!display_ || gfx::Intersect(changed, display_->bounds()) != changed) return false;
        RunSplit(changed, draw);
        return true;
    }
    // Draws the rows of `changed` on the two threads, counting the helper's half where it took
    // longer than the caller's.
    void RunSplit(const gfx::Rect& changed, const trans::RowDraw& draw) {
        const auto caller = std::this_thread::get_id();
        double callerPart = 0, helperPart = 0;
        const trans::RowDraw timed = [&](const trans::PixelRows& target, int top, int bottom) {
            const double start = ThreadSeconds();
            draw(target, top, bottom);
            (std::this_thread::get_id() == caller ? callerPart : helperPart) = ThreadSeconds() - start;
        };
        splitter_.Run(timed, trans::PixelRows::Of(*display_), changed.width(), changed.top, changed.bottom);
        helperLonger_ += std::max(0.0, helperPart - callerPart);
    }
    void PaintChangedRows(const gfx::Bitmap32& source, const trans::PaintCall& call, const gfx::Rect& rows) {
        RunSplit(rows, [&](const trans::PixelRows& target, int top, int bottom) {
            benchmark::DoNotOptimize(trans::CopyChangedRows(target, source, call, top, bottom));
        });
    }
    void ApplyBatch() {
        const gfx::Rect rows = display_ ? gfx::Intersect(batch_.bounds(), display_->bounds()) : gfx::Rect{};
        if (!rows.empty() && batch_.paints().size() == 1) {
            PaintChangedRows(*batch_.paints().front().source, batch_.paints().front().call, rows);
        } else if (!rows.empty()) {
            RunSplit(rows, [&](const trans::PixelRows& target, int top, int bottom) {
                trans::PaintRowsTogether(target, batch_.paints(), top, bottom);
            });
        }
        batch_.clear();
    }
    void BeginFrame() override {
        inFrame_ = true;
        helperLonger_ = 0;
        start_ = ThreadSeconds();
        if (frames_ == 0) startup = start_ - armed_;
    }
    void EndFrame() override {
        ApplyBatch();
        inFrame_ = false;
        times.push_back(ThreadSeconds() - start_ + helperLonger_);
        ++frames_;
    }
    void Arm() { armed_ = ThreadSeconds(); }

    double startup = 0;
    std::vector<double> times;  // every frame's

private:
    gfx::Bitmap32* display_;
    trans::RowSplitter& splitter_;
    trans::PaintBatch batch_;
    bool inFrame_ = false;
    double helperLonger_ = 0;  // this frame's draws: how much longer the helper's halves took
    double armed_ = 0;
    double start_ = 0;
    int frames_ = 0;
};

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One run's frames, in order, and its start-up. Runs of one effect play the same frames: the
// random source is seeded by the effect's number.
struct Figures {
    std::vector<double> frames;
    double startup = 0;
};

Figures RunOnce(int effect, bool paint) {
    Surfaces& s = Shared();
    // The screen and the old picture as a transition finds them; not timed.
    s.pictures.OldPicture = s.oldPicture;
    if (paint) s.display = s.oldPicture;
    FrameTimer timer(paint ? &s.display : nullptr, s.splitter);
    trans::TransitionFlags flags;
    flags.SuppressFinalPaint = true;  // outside any frame; not part of the figures
    trans::InstantFrameClock clock;
    common::SeededRandom random{uint64_t(effect)};
    timer.Arm();
    trans::RunTransition({effect, 0, trans::StepCountFor(kWidth, kSpeed)}, s.pictures, {flags, clock, timer, random});
    return {std::move(timer.times), timer.startup};
}

// Each frame's best time over the runs: a frame that something else on the machine slowed down in
// one run (another process's memory traffic, the kernel walking page tables) is timed again in the
// next, while a frame that is slow by itself is slow in every run.
void KeepBest(std::vector<double>& best, const std::vector<double>& run) {
    if (best.empty()) {
        best = run;
        return;
    }
    for (size_t k = 0; k < std::min(best.size(), run.size()); ++k) best[k] = std::min(best[k], run[k]);
}

double Slowest(const std::vector<double>& frames) {
    return frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end());
}

// What the runs of one effect gave so far: every frame's best time, every copy's best time, and
// the best start-up.
struct EffectFigures {
    std::vector<double> compute, painted, copies;
    double startup = 1e9;
};

// Thread CPU time of one memcpy of a frame, from the new picture into the display, the buffers the
// painted frames read and write.
double FrameCopy() {
    Surfaces& s = Shared();
    const gfx::Bitmap32& from = s.pictures.NewPicture;
    const double start = ThreadSeconds();
    std::memcpy(s.display.data(), from.data(), from.byteSize());
    benchmark::ClobberMemory();
    return ThreadSeconds() - start;
}

std::vector<double> FrameCopies(int n) {
    std::vector<double> times;
    for (int k = 0; k < n; ++k) times.push_back(FrameCopy());
    return times;
}

// The figures of every effect over the passes.
struct Results {
    std::map<int, EffectFigures> effects;
};

// One run of an effect (compute, then painted, then its copies), kept with its earlier runs. The
// passes go over all effects in turn, so an effect's runs lie minutes apart: a stretch of seconds
// in which the machine's memory is slow (this VM has them) costs one run of a frame, not all of its
// runs. The copies follow the painted run at once, so they meet the machine as its frames did.
void TimeEffect(benchmark::State& state, int effect, Results* results) {
    for (auto _ : state) {
        EffectFigures& figures = results->effects[effect];
        const Figures plain = RunOnce(effect, false);
        KeepBest(figures.compute, plain.frames);
        figures.startup = std::min(figures.startup, plain.startup);
        KeepBest(figures.painted, RunOnce(effect, true).frames);
        KeepBest(figures.copies, FrameCopies(kCopiesPerRun));
        state.SetIterationTime(Slowest(plain.frames));
    }
}

struct Row {
    int effect;
    double copy, compute, painted, typical, startup;
    size_t slowestAt;  // the painted run's slowest frame, counted from 1
};

// Shows progress; the table comes from the results at the end.
class ProgressReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override { std::fprintf(stderr, "."); }
    void Finalize() override { std::fprintf(stderr, "\n"); }
};

// The table: per effect the slowest of its frames' best times, the painted run's median frame
// and the best start-up, as ratios to the effect's own memcpy anchor.
void PrintTable(const Results& results, const std::vector<double>& before, const std::vector<double>& after) {
    std::vector<Row> rows;
    std::vector<double> anchors;
    for (const auto& [effect, f] : results.effects) {
        const size_t at = size_t(std::max_element(f.painted.begin(), f.painted.end()) - f.painted.begin()) + 1;
        rows.push_back({effect, Slowest(f.copies), Slowest(f.compute), Slowest(f.painted),
                        f.painted.empty() ? 0.0 : Median(f.painted), f.startup, at});
        anchors.push_back(rows.back().copy);
    }
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.painted / a.copy > b.painted / b.copy; });
    std::printf("%d x %d, speed %d (%d steps), pixel path %s, %d passes over the effects\n", kWidth, kHeight, kSpeed,
                trans::StepCountFor(kWidth, kSpeed), gfx::PixelPathName(gfx::ActivePixelPath()), kRuns);
    std::printf("memcpy of one frame (thread CPU time), each effect's own: the slowest of %d copies' best of %d runs, "
                "taken right after each painted run; over the effects median %.3f ms, %.3f to %.3f ms. Quiet copies "
                "for comparison: 31 before the effects, median %.3f ms; 31 after, median %.3f ms\n",
                kCopiesPerRun, kRuns, Median(anchors) * 1e3, *std::min_element(anchors.begin(), anchors.end()) * 1e3,
                *std::max_element(anchors.begin(), anchors.end()) * 1e3, Median(before) * 1e3, Median(after) * 1e3);
    std::printf("%-6s %-36s %9s %10s %9s %10s %9s %9s %10s %8s\n", "effect", "name", "memcpy ms", "compute ms",
                "x memcpy", "painted ms", "x memcpy", "median x", "start-up x", "frame");
    for (const Row& r : rows) {
        const auto ratio = [&](double t) { return r.copy > 0 ? t / r.copy : 0.0; };
        std::printf("%-6d %-36s %9.3f %10.3f %9.4f %10.3f %9.4f %9.4f %10.4f %8zu\n", r.effect,
                    std::string(effects::EffectName(r.effect)).c_str(), r.copy * 1e3, r.compute * 1e3, ratio(r.compute),
                    r.painted * 1e3, ratio(r.painted), ratio(r.typical), ratio(r.startup), r.slowestAt);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Shared();  // allocate and fill the pictures before anything is timed
    Results results;
    for (int pass = 1; pass <= kRuns; ++pass) {
        for (int effect = 1; effect <= trans::kEffectCount; ++effect) {
            benchmark::RegisterBenchmark(("effect/" + std::to_string(effect) + "/pass" + std::to_string(pass)).c_str(),
                                         TimeEffect, effect, &results)
                ->UseManualTime()
                ->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    const std::vector<double> before = FrameCopies(31);
    ProgressReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::vector<double> after = FrameCopies(31);
    PrintTable(results, before, after);
    benchmark::Shutdown();
    return 0;
}
