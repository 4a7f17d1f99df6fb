// compose_bench: the cost of turning a 24-megapixel JPEG into a 3840 x 2160 frame (decode with
// orientation, placement, bilinear stretch, logo, anti-aliased caption), next to libjpeg-turbo
// decoding the same file alone into a buffer it keeps. Prints both and their ratio; the aim is a
// ratio of 1.3 or less. LoadAndComposeFresh is the same work with new buffers per item.
// Our decoder alone is timed too, upright, turned half round and turned a quarter, so the cost of
// the orientation shows apart from the composing.
// Also the background repaint of every gradient style at that size, and the time from the slide
// timer's tick to the first transition frame with the item prepared ahead and composed in the tick.
//
// The test photo is made here (smooth colour fields with grain, quality 90), so the figures do not
// depend on a file on disk.

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/random.h"
#include "gfx/codec/decode.h"
#include "gfx/compose/background.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/gradient.h"
#include "gfx/compose/loaders.h"
#include "gfx/compose/logo.h"
#include "gfx/pixel_path.h"
#include "trans/bitmap_painter.h"
#include "trans/clock.h"
#include "trans/runner.h"

namespace {

constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
constexpr int kScreenWidth = 3840;
constexpr int kScreenHeight = 2160;

// An EXIF block holding only the orientation tag (little-endian TIFF structure).
std::vector<uint8_t> ExifOrientation(int orientation) {
    return {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,  // header, IFD0 at 8
            1, 0,                                                    // one entry
            0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(orientation), 0, 0, 0,  // Orientation, SHORT
            0, 0, 0, 0};                                            // no next IFD
}

std::vector<uint8_t> MakePhoto(int orientation) {
    std::vector<uint8_t> rgb(size_t(kPhotoWidth) * kPhotoHeight * 3);
    std::mt19937 grain(7);
    for (int y = 0; y < kPhotoHeight; ++y) {
        uint8_t* p = rgb.data() + size_t(y) * kPhotoWidth * 3;
        for (int x = 0; x < kPhotoWidth; ++x, p += 3) {
            const double fx = double(x) / kPhotoWidth, fy = double(y) / kPhotoHeight;
            const int n = int(grain() % 17) - 8;
            p[0] = uint8_t(std::clamp(int(120 + 100 * std::sin(6 * fx + 2 * fy)) + n, 0, 255));
            p[1] = uint8_t(std::clamp(int(110 + 90 * std::cos(5 * fy - 3 * fx)) + n, 0, 255));
            p[2] = uint8_t(std::clamp(int(100 + 80 * std::sin(9 * fx * fy + 1)) + n, 0, 255));
        }
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = kPhotoWidth;
    info.image_height = kPhotoHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (orientation != 1) {
        const auto exif = ExifOrientation(orientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + size_t(info.next_scanline) * kPhotoWidth * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

const std::vector<uint8_t>& Photo(int orientation) {
    static std::map<int, std::vector<uint8_t>> photos;
    auto it = photos.find(orientation);
    if (it == photos.end()) it = photos.emplace(orientation, MakePhoto(orientation)).first;
    return it->second;
}

// libjpeg-turbo alone: the same file into a 32-bit buffer of its size, the buffer made once, as
// a program decoding a series of photos would keep it. (A fresh buffer per decode would add the
// first touch of every one of its pages, hundreds of milliseconds for 96 MB, to the reference.)
void DecodeOnly(benchmark::State& state) {
    const auto& bytes = Photo(1);
    std::vector<uint8_t> pixels(size_t(kPhotoWidth) * kPhotoHeight * 4);
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr err{};
        info.err = jpeg_std_error(&err);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + size_t(info.output_scanline) * info.output_width * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// Our decoder alone, the orientation applied.
void Load(benchmark::State& state) {
    const auto& bytes = Photo(int(state.range(0)));
    for (auto _ : state) {
        auto decoded = gfx::codec::DecodePicture(bytes, ".jpg");
        if (!decoded) throw std::runtime_error(decoded.error());
        benchmark::DoNotOptimize(decoded.value().bitmap.data());
    }
}

// What the saver does per picture item: the background and logo exist already.
class Composer {
public:
    Composer() : renderer_(text::CreateSystemTextRenderer()) {
        background_.SetSize(kScreenWidth, kScreenHeight);
        compose::BackgroundSettings settings;
        settings.colour1 = compose::MakeColorRef(20, 30, 80);
        settings.colour2 = compose::MakeColorRef(120, 170, 230);
        settings.gradientStyle = 8;
        common::SeededRandom random(1);
        compose::PaintInitialBackground(background_, settings, {}, random);

        gfx::Bitmap32 logoFile(300, 90, gfx::kOpaqueBlack);
        gfx::Bitmap32 mark(260, 70, 0xFFF0C020u);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 260; ++x) logoFile.at(20 + x, 10 + y) = mark.at(x, y);
        logo_ = {compose::PrepareLogo(logoFile, 0), {compose::kBottomRight, 30, 30}};

        caption_.text = "Harbour at dusk\r\nThe old lighthouse, seen from the pier";
        caption_.colour = 0x00FFFFFF;
        caption_.boxColour = 0x00202020;
        caption_.points = 28;
        caption_.place = {compose::kBottomCentre, 0, 60};
        caption_.antialias = true;
        caption_.shadow = true;

        request_.width = kScreenWidth;
        request_.height = kScreenHeight;
        request_.background = &background_;
        request_.logo = &logo_;
        request_.text = {renderer_.get(), {}, 96};
        request_.sizeMode = compose::kSizeFit;
        request_.caption = &caption_;
    }

    // As the saver composes an item: the picture shrinks while decoding when the screen needs
    // less (never for this photo on this screen), and the decode and the frame reuse the memory
    // of the last ones. With `fresh`, both are new buffers each time, as before that reuse.
    const gfx::Bitmap32& Frame(const std::vector<uint8_t>& jpeg, bool fresh = false) {
        gfx::codec::DecodeOptions options;
        options.shrink = {gfx::codec::ShrinkHint::Rule::kEitherSide, kScreenWidth, kScreenHeight};
        if (fresh) {
            sparePicture_ = {};
            frame_ = {};
        }
        options.recycled = &sparePicture_;
        auto decoded = gfx::codec::DecodePicture(jpeg, ".jpg", options);
        if (!decoded) throw std::runtime_error(decoded.error());
        request_.ownWidth = decoded.value().fullWidth;
        request_.ownHeight = decoded.value().fullHeight;
        gfx::Bitmap32 picture = compose::PreparePicture(std::move(decoded.value()), 0);
        common::SeededRandom random(2);
        frame_ = compose::ComposeFrame(request_, picture, random, std::move(frame_)).frame;
        sparePicture_ = std::move(picture);
        return frame_;
    }

private:
    std::unique_ptr<text::TextRenderer> renderer_;
    gfx::Bitmap32 background_;
    compose::Logo logo_;
    compose::OverlayText caption_;
    compose::FrameRequest request_;
    gfx::Bitmap32 sparePicture_;
    gfx::Bitmap32 frame_;
};

void LoadAndCompose(benchmark::State& state) {
    const auto& bytes = Photo(int(state.range(0)));
    Composer composer;
    composer.Frame(bytes);  // fonts and caches warm, buffers made, as after the first item
    for (auto _ : state) {
        const gfx::Bitmap32& frame = composer.Frame(bytes);
        benchmark::DoNotOptimize(frame.data());
    }
}

// The same with a new picture buffer and a new frame per item: what every item cost before the
// saver kept its buffers.
void LoadAndComposeFresh(benchmark::State& state) {
    const auto& bytes = Photo(int(state.range(0)));
    Composer composer;
    composer.Frame(bytes);
    for (auto _ : state) {
        const gfx::Bitmap32& frame = composer.Frame(bytes, true);
        benchmark::DoNotOptimize(frame.data());
    }
}

// From the slide timer's tick to the first transition frame on a 4K display: the window thread
// hands the new frame to the transition worker, which copies it and the picture on screen and
// computes and paints its first frame (Slide From Left here). Arg 1: the item was prepared ahead,
// as the saver does now; Arg 0: the tick first loads and composes it with new buffers, as before;
// Arg 2: prepared ahead, and the worker's three pictures kept from the last transition instead of
// made new (the worker frees them at each transition's end today; their first touch costs most).
// One thread does it all here, so the figure is the work between the tick and that frame; the
// frame delay is 9 ms.
class FirstFrameOnly final : public trans::Painter {
public:
    FirstFrameOnly(gfx::Bitmap32& display, trans::TransitionFlags& flags) : display_(display), flags_(flags) {}
    void Paint(const gfx::Bitmap32& source, const trans::PaintCall& call) override {
        trans::PaintInto(trans::PixelRows{display_.data(), display_.width(), display_.height()}, source, call);
    }
    void EndFrame() override { flags_.StopRequested = true; }

private:
    gfx::Bitmap32& display_;
    trans::TransitionFlags& flags_;
};

// Time runs on by a frame delay at every look, so no frame waits.
class RunningClock final : public trans::FrameClock {
public:
    uint32_t TickCount() override { return now_ += 10; }
    void Sleep(int) override {}

private:
    uint32_t now_ = 0;
};

void TickToFirstFrame(benchmark::State& state) {
    const bool prepared = state.range(0) != 0;
    const bool kept = state.range(0) == 2;
    trans::TransitionPictures keptPictures;
    const auto& bytes = Photo(1);
    Composer composer;
    gfx::Bitmap32 ready = composer.Frame(bytes);  // what the worker prepared while the last item showed
    gfx::Bitmap32 display(kScreenWidth, kScreenHeight, 0xFF336699u);
    common::SeededRandom random(3);
    for (auto _ : state) {
        const gfx::Bitmap32& frame = prepared ? ready : composer.Frame(bytes, true);
        trans::TransitionPictures fresh;
        trans::TransitionPictures& pictures = kept ? keptPictures : fresh;
        pictures.NewPicture = frame;
        pictures.OldPicture = display;
        pictures.Scratch.SetSize(frame.width(), frame.height());
        trans::TransitionFlags flags;
        flags.Begin();
        flags.SuppressFinalPaint = true;
        RunningClock clock;
        FirstFrameOnly painter(display, flags);
        trans::RunTransition(trans::TransitionParams{1, 9, 64}, pictures, {flags, clock, painter, random});
        benchmark::DoNotOptimize(display.data());
    }
}

// A background repaint, which a package that renews its background pays before every item.
void Gradient(benchmark::State& state) {
    gfx::Bitmap32 canvas(kScreenWidth, kScreenHeight);
    const int kind = compose::GradientKindForStyle(int(state.range(0)));
    for (auto _ : state) {
        compose::PaintGradient(canvas, kind, 0xFF102060u, canvas.bounds(), 0xFFF0C040u);
        benchmark::DoNotOptimize(canvas.data());
    }
}

BENCHMARK(Gradient)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Load)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LoadAndCompose)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LoadAndCompose)->Arg(6)->Unit(benchmark::kMillisecond)->MinTime(2.0);  // EXIF: turn 90 degrees
BENCHMARK(LoadAndComposeFresh)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(TickToFirstFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's time per iteration so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Processor time: the figures stay comparable on a machine busy with other work.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.cpu_accumulated_time / double(run.iterations);
        }
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("photo %dx%d, %zu bytes; screen %dx%d; pixel path %s\n", kPhotoWidth, kPhotoHeight, Photo(1).size(),
                kScreenWidth, kScreenHeight, gfx::PixelPathName(gfx::ActivePixelPath()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto decode = reporter.seconds.find("DecodeOnly");
    for (const char* name : {"LoadAndCompose/1", "LoadAndCompose/6", "LoadAndComposeFresh/1"}) {
        const auto compose = reporter.seconds.find(name);
        if (decode == reporter.seconds.end() || compose == reporter.seconds.end()) continue;
        std::printf("%s / DecodeOnly = %.2f in processor time (goal <= 1.30)\n", name, compose->second / decode->second);
    }
    const auto today = reporter.seconds.find("TickToFirstFrame/0");
    const auto ahead = reporter.seconds.find("TickToFirstFrame/1");
    const auto keptToo = reporter.seconds.find("TickToFirstFrame/2");
    if (today != reporter.seconds.end() && ahead != reporter.seconds.end() && keptToo != reporter.seconds.end())
        std::printf("tick to first transition frame: %.1f ms prepared ahead, %.1f ms composed in the tick, "
                    "%.1f ms prepared with the worker's pictures kept (processor time; goal under the 9 ms "
                    "frame delay)\n",
                    ahead->second * 1000, today->second * 1000, keptToo->second * 1000);
    benchmark::Shutdown();
    return 0;
}
