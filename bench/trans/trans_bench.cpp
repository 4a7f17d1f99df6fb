// Prints, for every effect, the compute time of its slowest frame (everything but the copy to
// the screen) at 3840 x 2160 as a ratio to one memcpy of a whole frame, worst first. A ratio
// below 1 means no frame costs more than copying the full picture once would.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <time.h>
#include <vector>

#include "common/random.h"
#include "trans/clock.h"
#include "trans/effect_catalogue.h"
#include "trans/runner.h"
#include "trans/step_count.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kLastEffect = trans::kEffectCount;

trans::TransitionPictures& Pictures() {
    static trans::TransitionPictures pictures = [] {
        trans::TransitionPictures p;
        p.NewPicture.SetSize(kWidth, kHeight, 0xFF204060u);
        p.OldPicture.SetSize(kWidth, kHeight, 0xFF604020u);
        p.Scratch.SetSize(kWidth, kHeight);
        return p;
    }();
    return pictures;
}

// The calling thread's CPU time in seconds: time the frame computes, not time it spent
// preempted on a shared machine.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Copies nothing: the screen copy is what the figure leaves out. Measures each frame from its
// start to its last paint.
class FrameTimer final : public trans::Painter {
public:
    void Paint(const gfx::Bitmap32& source, const trans::PaintCall& call) override {
        benchmark::DoNotOptimize(&source);
        benchmark::DoNotOptimize(&call);
    }
    void BeginFrame() override { start_ = ThreadSeconds(); }
    void EndFrame() override { worst = std::max(worst, ThreadSeconds() - start_); }
    double worst = 0;

private:
    double start_ = 0;
};

// The slowest frame of one run of the effect.
double RunOnce(int effect) {
    FrameTimer timer;
    trans::TransitionFlags flags;
    trans::InstantFrameClock clock;
    common::SeededRandom random{uint64_t(effect)};
    trans::RunTransition({effect, 0, trans::StepCountFor(kWidth, 4)}, Pictures(), {flags, clock, timer, random});
    return timer.worst;
}

// The best of three runs, so one interrupted frame does not make the figure.
void WorstFrame(benchmark::State& state, int effect) {
    for (auto _ : state) state.SetIterationTime(std::min({RunOnce(effect), RunOnce(effect), RunOnce(effect)}));
}

void FrameMemcpy(benchmark::State& state) {
    const auto& from = Pictures().NewPicture;
    auto& to = Pictures().Scratch;
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.byteSize());
        benchmark::ClobberMemory();
    }
}

// Keeps the per-iteration real time of every run and prints the ratio table at the end.
class RatioReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            seconds_[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
            std::fprintf(stderr, ".");
        }
    }
    void Finalize() override {
        std::fprintf(stderr, "\n");
        const double copy = seconds_["frame_memcpy"];
        std::vector<std::pair<double, int>> rows;
        for (int effect = 1; effect <= kLastEffect; ++effect) {
            rows.emplace_back(seconds_["worst_frame/" + std::to_string(effect)], effect);
        }
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::printf("%d x %d, %d steps; memcpy of one frame: %.3f ms\n", kWidth, kHeight,
                    trans::StepCountFor(kWidth, 4), copy * 1e3);
        std::printf("%-8s %16s %10s\n", "effect", "worst frame us", "ratio");
        for (const auto& [seconds, effect] : rows) {
            std::printf("%-8d %16.2f %10.5f\n", effect, seconds * 1e6, copy > 0 ? seconds / copy : 0.0);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    Pictures();  // allocate and touch the pictures before anything is timed
    benchmark::RegisterBenchmark("frame_memcpy", FrameMemcpy)->Unit(benchmark::kMillisecond);
    for (int effect = 1; effect <= kLastEffect; ++effect) {
        benchmark::RegisterBenchmark(("worst_frame/" + std::to_string(effect)).c_str(), WorstFrame, effect)
            ->UseManualTime()
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
