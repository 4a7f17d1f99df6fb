// Blend and stretch speed against a memcpy of a 3840 x 2160 frame and against pixman, all in one
// run. Prints Google Benchmark's lines, then a table of each case's median time as a ratio to
// the memcpy.
//
//   build/native/bin/gfx_bench                 (5 interleaved repetitions of every case)
//   build/native/bin/gfx_bench --benchmark_filter=blend
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/pixel_path.h"
#include "gfx/stretch.h"

namespace {

using gfx::Bitmap32;

constexpr int kFrameW = 3840, kFrameH = 2160;
// The photo is a little larger than the frame on both sides, so stretching it to the frame shrinks
// by 4000/3840 ≈ 1.042 across and 3000/2160 ≈ 1.389 down, the same factors PixmanBilinear's
// transform uses.
constexpr int kPhotoW = 4000, kPhotoH = 3000;
constexpr int kBigPhotoW = 6000, kBigPhotoH = 4000;

// Each pixel is one raw 32-bit draw of an mt19937 seeded with `seed`, so a seed gives the same
// picture every run; `opaque` forces the top (alpha) byte to 0xFF, while without it alpha varies
// per pixel as the pixel-alpha blend case needs.
Bitmap32 Noise(int w, int h, uint32_t seed, bool opaque) {
    Bitmap32 b(w, h);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < size_t(w) * h; ++i) b.data()[i] = rng() | (opaque ? 0xFF000000u : 0u);
    return b;
}

// Big pictures made once and shared by all cases.
struct Pictures {
    Bitmap32 frameA = Noise(kFrameW, kFrameH, 1, true);
    Bitmap32 frameB = Noise(kFrameW, kFrameH, 2, true);
    Bitmap32 frameAlpha = Noise(kFrameW, kFrameH, 3, false);
    Bitmap32 photo = Noise(kPhotoW, kPhotoH, 4, true);
    Bitmap32 bigPhoto = Noise(kBigPhotoW, kBigPhotoH, 5, true);
    // Shared by every frame-sized case; the blend cases fill it from frameA before timing, and the
    // stretch cases overwrite it whole.
    Bitmap32 target = Bitmap32(kFrameW, kFrameH);
    Bitmap32 smallTarget = Bitmap32(1920, 1080);
};

// Built on the first call, which main makes before any timing, so filling the roughly 285 MB of
// pictures is never measured.
Pictures& Pics() {
    static Pictures p;
    return p;
}

// Holds one reference to a pixman image and drops it on destruction; copying is deleted so no two
// owners unref the same image, and Wrap can still return one because a returned prvalue is
// constructed in place.
struct PixmanImage {
    pixman_image_t* image;
    explicit PixmanImage(pixman_image_t* i) : image(i) {}
    ~PixmanImage() { pixman_image_unref(image); }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
};

// The pixman image uses the bitmap's own pixels without copying, with a stride of width * 4 bytes
// (rows taken as packed), so the bitmap must outlive it; a8r8g8b8 keeps alpha in the top byte,
// where Noise puts it.
PixmanImage Wrap(Bitmap32& b) {
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, b.width(), b.height(), reinterpret_cast<uint32_t*>(b.data()),
                                                b.width() * 4));
}

void Memcpy(benchmark::State& state) {
    Pictures& p = Pics();
    for (auto _ : state) {
        std::memcpy(p.target.data(), p.frameA.data(), p.frameA.byteSize());
        benchmark::ClobberMemory();
    }
}

// Forces one pixel path for the run and returns to Auto afterwards so later cases are not left on
// it; the target is refilled only once, so each iteration blends onto the last result and only the
// blend is timed.
void BlendMaster(benchmark::State& state, gfx::PixelPath path, bool perPixelAlpha) {
    Pictures& p = Pics();
    gfx::SetPixelPath(path);
    std::memcpy(p.target.data(), p.frameA.data(), p.frameA.byteSize());
    const Bitmap32& src = perPixelAlpha ? p.frameAlpha : p.frameB;
    for (auto _ : state) {
        gfx::Blend(p.target, 0, 0, src, 128);
        benchmark::ClobberMemory();
    }
    gfx::SetPixelPath(gfx::PixelPath::Auto);
}

void PixmanOverConstMask(benchmark::State& state) {
    Pictures& p = Pics();
    std::memcpy(p.target.data(), p.frameA.data(), p.frameA.byteSize());
    PixmanImage src = Wrap(p.frameB);
    PixmanImage dst = Wrap(p.target);
    // pixman colour channels are 16-bit, so alpha 0x8080 is 128/255 of full; as a solid mask it
    // weights frameB over the target by about half, the same job as master 128.
    const pixman_color_t half{0, 0, 0, 0x8080};
    PixmanImage mask(pixman_image_create_solid_fill(&half));
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, mask.image, dst.image, 0, 0, 0, 0, 0, 0, kFrameW, kFrameH);
        benchmark::ClobberMemory();
    }
}

// With `big`, 6000x4000 goes to 1920x1080 (shrinking 3.125 across and about 3.7 down); otherwise
// 4000x3000 fills the 4K frame. The 200 is what kRows calls the master.
void StretchPhoto(benchmark::State& state, gfx::PixelPath path, bool big, gfx::DrawMode mode) {
    Pictures& p = Pics();
    gfx::SetPixelPath(path);
    const Bitmap32& src = big ? p.bigPhoto : p.photo;
    Bitmap32& dst = big ? p.smallTarget : p.target;
    for (auto _ : state) {
        gfx::Stretch(dst, dst.bounds(), src, src.bounds(), {gfx::Filter::Linear, mode, 200});
        benchmark::ClobberMemory();
    }
    gfx::SetPixelPath(gfx::PixelPath::Auto);
}

void PixmanBilinear(benchmark::State& state) {
    Pictures& p = Pics();
    PixmanImage src = Wrap(p.photo);
    PixmanImage dst = Wrap(p.target);
    pixman_transform_t t;
    // pixman's transform maps destination to source coordinates, so the scale is source over
    // destination; PAD repeats edge pixels for samples that fall outside, and SRC overwrites as
    // DrawMode::Opaque does.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kPhotoW) / kFrameW),
                                pixman_double_to_fixed(double(kPhotoH) / kFrameH));
    pixman_image_set_transform(src.image, &t);
    pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src.image, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, 0, 0, 0, 0, 0, 0, kFrameW, kFrameH);
        benchmark::ClobberMemory();
    }
}

// Collects the medians of the repetitions while the console reporter prints as usual.
class TableReporter : public benchmark::ConsoleReporter {
public:
    // Only per-repetition rows are kept, not the aggregate rows, keyed by the full registered
    // name; the adjusted times are in the case's unit, milliseconds here.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            real_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
            cpu_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
        }
    }
    double MedianReal(const std::string& name) const { return Median(real_, name); }
    double MedianCpu(const std::string& name) const { return Median(cpu_, name); }
    bool Has(const std::string& name) const { return real_.count(name) != 0; }

private:
    using Times = std::map<std::string, std::vector<double>>;
    // With 5 repetitions sorted, index 2 is the true median; with an even count it takes the
    // higher middle value. An absent case gives 0.
    static double Median(const Times& times, const std::string& name) {
        auto it = times.find(name);
        if (it == times.end() || it->second.empty()) return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    Times real_, cpu_;
};

struct Row {
    const char* name;
    const char* note;
};

// Each name must match a registered name exactly; rows whose case did not run, for example because
// of a filter, are left out of the table.
const Row kRows[] = {
    {"memcpy_frame", "anchor: 3840x2160 frame memcpy"},
    {"blend_master128_opaque/auto", "crossfade step, goal <= 2.0"},
    {"blend_master128_opaque/sse2", ""},
    {"blend_master128_opaque/reference", "plain scalar loop"},
    {"blend_master128_opaque/pixman_over_const_mask", "pixman, same job"},
    {"blend_master128_pixel_alpha/auto", "per-pixel alpha x master"},
    {"blend_master128_pixel_alpha/sse2", ""},
    {"stretch_4000x3000_to_frame/auto", "goal <= pixman bilinear"},
    {"stretch_4000x3000_to_frame/sse2", ""},
    {"stretch_4000x3000_to_frame/reference", ""},
    {"stretch_4000x3000_to_frame/pixman_bilinear", "pixman, same job"},
    {"stretch_4000x3000_to_frame_blend/auto", "stretch and blend, master 200"},
    {"stretch_6000x4000_to_1920x1080_box/auto", "box filter, no rows skipped"},
};

}  // namespace

int main(int argc, char** argv) {
    using gfx::PixelPath;
    using gfx::DrawMode;
    // Every case reports milliseconds, and wall time is the measured time that decides the
    // iteration count.
    const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
    ms(benchmark::RegisterBenchmark("memcpy_frame", Memcpy));
    for (const auto& [suffix, path] : {std::pair{"auto", PixelPath::Auto}, std::pair{"sse2", PixelPath::Sse2},
                                       std::pair{"reference", PixelPath::Reference}}) {
        const std::string s = suffix;
        ms(benchmark::RegisterBenchmark(("blend_master128_opaque/" + s).c_str(), BlendMaster, path, false));
        // The reference path has no per-pixel-alpha case, so its kRows entry does not exist
        // either.
        if (path != PixelPath::Reference) {
            ms(benchmark::RegisterBenchmark(("blend_master128_pixel_alpha/" + s).c_str(), BlendMaster, path, true));
        }
        ms(benchmark::RegisterBenchmark(("stretch_4000x3000_to_frame/" + s).c_str(), StretchPhoto, path, false,
                                        DrawMode::Opaque));
    }
    ms(benchmark::RegisterBenchmark("blend_master128_opaque/pixman_over_const_mask", PixmanOverConstMask));
    ms(benchmark::RegisterBenchmark("stretch_4000x3000_to_frame/pixman_bilinear", PixmanBilinear));
    ms(benchmark::RegisterBenchmark("stretch_4000x3000_to_frame_blend/auto", StretchPhoto, PixelPath::Auto, false,
                                    DrawMode::Blend));
    ms(benchmark::RegisterBenchmark("stretch_6000x4000_to_1920x1080_box/auto", StretchPhoto, PixelPath::Auto, true,
                                    DrawMode::Opaque));

    // Defaults: interleaved repetitions, so a busy moment on the machine hits every case alike.
    std::vector<char*> args(argv, argv + argc);
    // These go right after the program name, so the same flags given on the command line come
    // later and override them; keeping aggregates off leaves the individual repetitions that
    // TableReporter collects. The strings must outlive `args`, which points into them.
    std::string reps = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=false";
    args.insert(args.begin() + 1, {reps.data(), interleave.data(), aggregates.data()});
    // Initialize takes the count by pointer and removes the flags it consumed.
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    Pics();  // allocate and fill the pictures before timing anything
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // CPU time is the steadier figure when other work shares the machine; both are shown.
    const double realAnchor = reporter.MedianReal("memcpy_frame");
    const double cpuAnchor = reporter.MedianCpu("memcpy_frame");
    // Gives 0 instead of dividing by zero when the memcpy anchor did not run.
    const auto ratio = [](double t, double anchor) { return anchor > 0 ? t / anchor : 0.0; };
    std::printf("\nPixel path in use: %s; medians of the repetitions\n", gfx::PixelPathName(gfx::ActivePixelPath()));
    std::printf("%-44s %9s %9s %9s %9s  %s\n", "case", "cpu ms", "x memcpy", "real ms", "x memcpy", "");
    for (const Row& r : kRows) {
        if (!reporter.Has(r.name)) continue;
        const double cpu = reporter.MedianCpu(r.name), real = reporter.MedianReal(r.name);
        std::printf("%-44s %9.2f %9.2f %9.2f %9.2f  %s\n", r.name, cpu, ratio(cpu, cpuAnchor), real,
                    ratio(real, realAnchor), r.note);
    }
    benchmark::Shutdown();
    return 0;
}
