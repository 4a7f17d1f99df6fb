// How fast scrpack builds a screen saver from a folder of large photos, against the limits of the
// machine: reading the files (cat), a parallel compressor (pigz) and decoding them with
// libjpeg-turbo on one thread. Prints MB/s of input per second of wall time for each, and the
// ratios the builder aims at:
//   checked build  >= 0.8 x processors x one-thread decoding   (bound by decoding on every core)
//   --no-check     >= 0.8 x cat > file                          (bound by I/O: it reads and writes)
//   fit build      >= 1.7 x the same build on one thread        (on two processors)
//
//   scrpack_bench --scrpack build/native/bin/scrpack --dir build/bench-scrpack [--photos 60] [--megapixels 24]
//
// The photos are generated once into DIR/photos (a smooth picture with fine grain, so they weigh
// what camera JPEGs weigh) and reused by later runs; every figure is taken with them in the page
// cache, after one untimed read.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench_run.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::LoadAverage;
using bench::Photo;
using bench::Quote;
using bench::Run;
using bench::Timing;

std::vector<uint8_t> Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> MakePhotos(const bench::Options& o) {
    const int width = int(std::lround(std::sqrt(o.megapixels * 1e6 * 4 / 3)));
    const int height = width * 3 / 4;
    const fs::path folder = o.dir / "photos";
    fs::create_directories(folder);
    std::vector<fs::path> files;
    for (int i = 0; i < o.photos; ++i) {
        const fs::path f = folder / ("photo-" + std::to_string(i) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".jpg");
        if (!fs::exists(f)) {
            const std::vector<uint8_t> jpeg = gfx::codec::EncodeJpeg(Photo(width, height, uint32_t(i)), 92);
            std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
            std::fprintf(stderr, "\rscrpack_bench: drawing photo %d of %d (%dx%d)", i + 1, o.photos, width, height);
        }
        files.push_back(f);
    }
    std::fprintf(stderr, "\n");
    return files;
}

struct Row {
    std::string what;
    Timing time;
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<bench::Options> options = bench::ReadOptions(argc, argv, "scrpack_bench", {"", "build/bench-scrpack", 60, 24});
    if (!options) return 2;
    const bench::Options& o = *options;
    const std::vector<fs::path> photos = MakePhotos(o);
    uint64_t bytes = 0;
    std::string list;
    for (const fs::path& p : photos) bytes += fs::file_size(p), list += " " + Quote(p);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const double mb = double(bytes) / 1e6;

    const fs::path engine = o.dir / "engine.exe";
    std::ofstream(engine) << "MZ stand-in engine for the benchmark\n";
    const auto manifest = [&](const std::string& name, const std::string& extra) {
        const fs::path m = o.dir / name;
        std::ofstream(m) << "[saver]\ntitle = \"Bench\"\n" << extra << "[[items]]\nfiles = [\"photos/*.jpg\"]\n";
        return m;
    };
    const fs::path plain = manifest("plain.toml", ""), fitted = manifest("fit.toml", "fit = \"3840x2160\"\n");
    const fs::path out = o.dir / "out.scr";
    const std::string build = Quote(o.scrpack) + " build -q --engine " + Quote(engine) + " -o " + Quote(out) + " ";

    const std::string loadBefore = LoadAverage();
    Run("cat" + list + " > /dev/null");  // into the page cache
    std::vector<Row> rows;
    rows.push_back({"cat (reading the files)", Run("cat" + list + " > /dev/null")});
    // A build writes what it reads: copying the files into one is the I/O limit it can reach.
    const fs::path copy = o.dir / "copy.bin";
    rows.push_back({"cat > file (reading and writing them)", Run("cat" + list + " > " + Quote(copy))});
    fs::remove(copy);
    rows.push_back({"pigz -6 on " + std::to_string(cores) + " threads", Run("pigz -6 -c -p " + std::to_string(cores) + list + " > /dev/null")});
    Timing decodeFull, decodeEighth;
    for (const bool eighth : {false, true}) {
        gfx::codec::DecodeOptions options;
        if (eighth) options.shrink = {gfx::codec::ShrinkHint::Rule::kEitherSide, 1, 1};
        const auto start = Clock::now();
        const double cpuStart = double(std::clock()) / CLOCKS_PER_SEC;
        for (const fs::path& p : photos) {
            const std::vector<uint8_t> data = Slurp(p);
            if (!gfx::codec::DecodePicture(data, ".jpg", options)) return 1;
        }
        const Timing t{std::chrono::duration<double>(Clock::now() - start).count(),
                       double(std::clock()) / CLOCKS_PER_SEC - cpuStart};
        if (eighth) decodeEighth = t;
        else decodeFull = t;
    }
    rows.push_back({"libjpeg-turbo decode, 1 thread", decodeFull});
    rows.push_back({"libjpeg-turbo decode at 1/8, 1 thread", decodeEighth});
    // Every build writes a new file, as `cat > file` does: replacing an existing file makes ext4
    // write the new one out before the rename (its guard against losing both), which is timed on
    // its own row.
    const auto fresh = [&](const std::string& args) {
        fs::remove(out);
        return Run(build + args);
    };
    const Timing checked = fresh(Quote(plain));
    rows.push_back({"scrpack build (decode check)", checked});
    const Timing unchecked = fresh("--no-check " + Quote(plain));
    rows.push_back({"scrpack build --no-check", unchecked});
    rows.push_back({"scrpack build --no-check over the last package", Run(build + "--no-check " + Quote(plain))});
    const Timing fit = fresh(Quote(fitted));
    rows.push_back({"scrpack build, fit = 3840x2160", fit});
    const Timing fitOne = fresh("-j 1 " + Quote(fitted));
    rows.push_back({"scrpack build -j 1, fit = 3840x2160", fitOne});
    fs::remove(out);

    std::printf("%d photos of %.0f megapixels, %.1f MB of JPEG; %u processors; load average before %s, after %s\n\n",
                o.photos, o.megapixels, mb, cores, loadBefore.c_str(), LoadAverage().c_str());
    // "processors used": processor seconds per second of wall time, what the machine gave the command.
    std::printf("| what | seconds | MB/s | processors used |\n|---|---:|---:|---:|\n");
    for (const Row& r : rows) {
        std::printf("| %s | %.2f | %.0f | %.2f |\n", r.what.c_str(), r.time.wall, mb / r.time.wall, r.time.cpu / r.time.wall);
    }
    const auto speed = [&](const Timing& t) { return mb / t.wall; };
    std::printf("\n| goal | measured | aim |\n|---|---:|---:|\n");
    std::printf("| checked build / (processors x one-thread decode) | %.2f | >= 0.8 |\n",
                speed(checked) / (cores * speed(decodeFull)));
    std::printf("| --no-check build / cat | %.2f | |\n", speed(unchecked) / speed(rows[0].time));
    std::printf("| --no-check build / cat > file (the I/O limit of a build) | %.2f | >= 0.8 |\n",
                speed(unchecked) / speed(rows[1].time));
    std::printf("| checked build / (processors x one-thread decode at 1/8) | %.2f | |\n",
                speed(checked) / (cores * speed(decodeEighth)));
    std::printf("| fit build / fit build on one thread | %.2f | >= 1.7 on 2 processors |\n", speed(fit) / speed(fitOne));
    return 0;
}
