// How fast scrpack builds a screen saver from a folder of 12-megapixel HEIC photos, against
// libheif's own decoding of the same files: one decoder on one thread, and one per processor.
// Every HEIC is decoded and encoded as a JPEG while building (these photos, like most phones',
// straight from their YCbCr planes), so decoding on every processor is the limit; the builder
// aims at
//   build on every processor >= 0.8 x processors x one-thread decoding
// and the line after the table says whether this run reached it. Wall time on a shared machine
// says as much about the other programs as about this one: the processor seconds per photo on
// the last line give the ratio an idle machine would show.
//
//   heic_bench --scrpack build/native/bin/scrpack --dir build/bench-heic [--photos 12] [--megapixels 12]
//
// The photos are drawn and encoded with heif-enc (libheif-examples) once into DIR/photos and reused
// by later runs.

#include <libheif/heif.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_run.h"
#include "gfx/codec/png_encoder.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::Quote;
using bench::Run;
using bench::Timing;

std::vector<fs::path> MakePhotos(const bench::Options& o) {
    const int width = int(std::lround(std::sqrt(o.megapixels * 1e6 * 4 / 3)));
    const int height = width * 3 / 4;
    const fs::path folder = o.dir / "photos";
    fs::create_directories(folder);
    std::vector<fs::path> files;
    for (int i = 0; i < o.photos; ++i) {
        const std::string stem = "photo-" + std::to_string(i) + "-" + std::to_string(width) + "x" + std::to_string(height);
        const fs::path f = folder / (stem + ".heic");
        if (!fs::exists(f)) {
            std::fprintf(stderr, "\rheic_bench: making photo %d of %d (%dx%d)", i + 1, o.photos, width, height);
            const fs::path png = o.dir / (stem + ".png");
            const std::vector<uint8_t> bytes = gfx::codec::EncodePng(bench::Photo(width, height, uint32_t(i)), gfx::codec::PngChannels::kRgb);
            std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // x265 at its fastest preset: the encoder is not what is measured, and its slower presets
            // take minutes per 12-megapixel photo.
            Run("heif-enc -q 85 -p preset=ultrafast -o " + Quote(f) + " " + Quote(png) + " > /dev/null");
            fs::remove(png);
        }
        files.push_back(f);
    }
    std::fprintf(stderr, "\n");
    return files;
}

// libheif's decoding of one file into interleaved RGB, as a viewer asks for it, on one thread: the
// context decodes no tiles in parallel, and libde265 decodes on the one worker thread libheif
// starts for it while the caller waits, exactly as scrpack decodes each of its photos.
bool DecodeWithLibheif(const fs::path& file) {
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    heif_context_set_max_decoding_threads(context.get(), 1);
    if (heif_context_read_from_file(context.get(), file.c_str(), nullptr).code != heif_error_Ok) return false;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok) return false;
    heif_image* image = nullptr;
    const heif_error error = heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
    heif_image_handle_release(handle);
    if (error.code != heif_error_Ok) return false;
    heif_image_release(image);
    return true;
}

// Processor seconds this process used so far.
double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Decodes every file on `threads` threads, each taking the next file.
Timing DecodeAll(const std::vector<fs::path>& files, unsigned threads) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const double cpuStart = OwnCpuSeconds();
    const auto start = Clock::now();
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < files.size();) {
                    if (!DecodeWithLibheif(files[i])) failed = true;
                }
            });
        }
    }
    if (failed) {
        std::fprintf(stderr, "heic_bench: libheif did not decode the photos\n");
        std::exit(1);
    }
    return {std::chrono::duration<double>(Clock::now() - start).count(), OwnCpuSeconds() - cpuStart};
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<bench::Options> options = bench::ReadOptions(argc, argv, "heic_bench", {"", "build/bench-heic", 12, 12});
    if (!options) return 2;
    const bench::Options& o = *options;
    heif_init(nullptr);
    const std::vector<fs::path> photos = MakePhotos(o);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const double n = double(photos.size());

    const fs::path engine = o.dir / "engine.exe";
    std::ofstream(engine) << "MZ stand-in engine for the benchmark\n";
    const fs::path manifest = o.dir / "heic.toml", out = o.dir / "out.scr";
    std::ofstream(manifest) << "[saver]\ntitle = \"Bench\"\n[[items]]\nfiles = [\"photos/*.heic\"]\n";
    const std::string build = Quote(o.scrpack) + " build -q --engine " + Quote(engine) + " -o " + Quote(out) + " ";
    const auto fresh = [&](const std::string& args) {
        fs::remove(out);
        return Run(build + args + Quote(manifest));
    };

    const std::string loadBefore = bench::LoadAverage();
    DecodeAll(photos, 1);  // the files into the page cache, the library's code into memory
    const Timing decodeOne = DecodeAll(photos, 1);
    const Timing decodeAllCores = DecodeAll(photos, cores);
    const Timing buildOne = fresh("-j 1 ");
    const Timing buildAll = fresh("");
    fs::remove(out);

    std::printf("%d HEIC photos of %.0f megapixels; %u processors; load average before %s, after %s\n", o.photos,
                o.megapixels, cores, loadBefore.c_str(), bench::LoadAverage().c_str());
    std::printf("libheif decode: each file to interleaved RGB with one decoding thread (as scrpack decodes each photo), "
                "the files shared among the threads; scrpack build: the whole command, one photo per processor\n\n");
    // "processors used": processor seconds per second of wall time, what the machine gave the run.
    std::printf("| what | seconds | photos/s | processors used |\n|---|---:|---:|---:|\n");
    const auto row = [&](const std::string& what, const Timing& t) {
        std::printf("| %s | %.2f | %.2f | %.2f |\n", what.c_str(), t.wall, n / t.wall, t.cpu / t.wall);
    };
    row("libheif decode, 1 thread", decodeOne);
    row("libheif decode, " + std::to_string(cores) + " threads", decodeAllCores);
    row("scrpack build -j 1", buildOne);
    row("scrpack build on " + std::to_string(cores) + " processors", buildAll);
    const double ratio = decodeOne.wall / (cores * buildAll.wall);
    std::printf("\nbuild on every processor / (processors x one-thread decode) = %.2f: %s the aim of 0.8\n", ratio,
                ratio >= 0.8 ? "reaches" : "does not reach");
    // On a loaded machine the processors are not all there: the decoder's own parallel run shows
    // what the machine gave.
    std::printf("build on every processor / libheif decode on every processor = %.2f\n", decodeAllCores.wall / buildAll.wall);
    std::printf("build -j 1 / one-thread decode = %.2f (the share of a photo's time that is decoding)\n",
                decodeOne.wall / buildOne.wall);
    // Processor time does not depend on how many processors the machine spared: the ratio the aim
    // asks for on an idle machine, where every processor runs one worker.
    const double decodeCpu = decodeOne.cpu / n, buildCpu = buildAll.cpu / n;
    std::printf("processor seconds per photo: libheif decode %.2f, build %.2f (%+.2f beyond decoding); on an idle machine "
                "the ratio above would be about %.2f\n", decodeCpu, buildCpu, buildCpu - decodeCpu, decodeCpu / buildCpu);
    return 0;
}
