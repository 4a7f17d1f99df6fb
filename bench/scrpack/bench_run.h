#pragma once
// What the scrpack benchmarks share: generated photos, running a command with its wall and
// processor time, and the load average that says how much the figures of a shared machine mean.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "gfx/bitmap32.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// A landscape-like picture: broad colour gradients, a few soft discs and per-pixel grain.
inline gfx::Bitmap32 Photo(int width, int height, uint32_t seed) {
    gfx::Bitmap32 b(width, height);
    uint32_t state = seed * 2654435761u + 1;
    const double cx = double(seed % 7) / 7 * width, cy = double(seed % 5) / 5 * height;
    for (int y = 0; y < height; ++y) {
        gfx::Pixel* row = b.row(y);
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 27) - 16;
            const double d = std::hypot(x - cx, y - cy) / width;
            const int r = int(120 + 100 * std::sin(x * 0.0021 + seed) * std::cos(y * 0.0017)) + grain;
            const int g = int(110 + 90 * std::cos(d * 9 + seed)) + grain;
            const int bl = int(100 + 80 * std::sin((x + y) * 0.0013 + seed * 0.5)) + grain;
            row[x] = gfx::MakePixel(255, uint8_t(std::clamp(r, 0, 255)), uint8_t(std::clamp(g, 0, 255)),
                                    uint8_t(std::clamp(bl, 0, 255)));
        }
    }
    return b;
}

inline std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Processor seconds (user and system) the finished child processes used so far.
inline double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
    double wall = 0;
    double cpu = 0;  // processor seconds of the command
};

// Runs a command after writing back what earlier ones left dirty, so that no command pays for the
// writes of the one before it.
inline Timing Run(const std::string& command) {
    if (std::system("sync") != 0) std::fprintf(stderr, "bench: sync failed\n");
    const double cpuBefore = ChildCpuSeconds();
    const auto start = Clock::now();
    const int rc = std::system(command.c_str());
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (rc != 0) {
        std::fprintf(stderr, "bench: failed (%d): %s\n", rc, command.c_str());
        std::exit(1);
    }
    return {s, ChildCpuSeconds() - cpuBefore};
}

// The one-minute load average: on a shared machine the figures mean little when it exceeds the
// processors.
inline std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string first;
    in >> first;
    return first.empty() ? "unknown" : first;
}

// The command line both benchmarks take; nullopt (after the usage line) when it does not read.
struct Options {
    std::string scrpack;
    std::filesystem::path dir;
    int photos = 0;
    double megapixels = 0;
};

inline std::optional<Options> ReadOptions(int argc, char** argv, const char* program, Options o) {
    bool ok = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--scrpack") o.scrpack = value;
        else if (key == "--dir") o.dir = value;
        else if (key == "--photos") o.photos = std::atoi(value.c_str());
        else if (key == "--megapixels") o.megapixels = std::atof(value.c_str());
        else ok = false;
    }
    if (!ok || o.scrpack.empty() || o.photos < 1 || o.megapixels <= 0) {
        std::fprintf(stderr, "usage: %s --scrpack PATH [--dir DIR] [--photos N] [--megapixels M]\n", program);
        return std::nullopt;
    }
    return o;
}

}  // namespace bench
