// What one frame of a drifting picture costs, against a memcpy of the whole frame measured in the
// same run: a landscape photo fitted to a 1920 x 1080 and a 3840 x 2160 screen (so the view is
// most of the frame), with a logo over it, at changing moments of its drift. Prints the median
// of interleaved rounds of each case and its ratio to the memcpy, the same for the fastest round
// of each, and the median of the processor time this thread spent in each: on a busy machine
// other processes stretch the rounds they interrupt, and the fastest rounds are the ones they
// left alone, while processor time leaves the interruptions out (not their use of the caches).
//
//   build/native/bin/drift_bench [rounds]      (default 15)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <time.h>
#include <vector>

#include "common/random.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/placement.h"
#include "gfx/photoframe/drift_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

gfx::Bitmap32 Photo(int w, int h) {
    // Smooth gradients with noise: a photo's detail without a pattern the caches could favour.
    gfx::Bitmap32 b(w, h);
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.at(x, y) = gfx::MakePixel(255, uint8_t(x * 255 / w + (rng() & 15)), uint8_t(y * 255 / h + (rng() & 15)),
                                        uint8_t((x + y) & 255));
    return b;
}

struct Case {
    int width, height;
    int photoWidth, photoHeight;  // as decoded: shrunk while decoding to at least the screen's size
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

double ThreadProcessorMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Wall and processor milliseconds of the rounds of one kind of work.
struct Times {
    std::vector<double> wall, processor;
    template <class Work>
    void Time(Work&& work) {
        const double p0 = ThreadProcessorMs();
        const auto t0 = Clock::now();
        work();
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        processor.push_back(ThreadProcessorMs() - p0);
    }
};

void PrintRow(const Case& c, const char* what, double copy, double drift) {
    std::printf("%5dx%-5d %-10s %10.2f %10.2f %7.2f\n", c.width, c.height, what, copy, drift, drift / copy);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    const Case cases[] = {{1920, 1080, 2000, 1500}, {3840, 2160, 4000, 3000}};
    std::printf("%-11s %-10s %10s %10s %7s   (%d rounds; drift frames at gentle strength)\n", "screen", "of rounds",
                "memcpy ms", "drift ms", "ratio", rounds);
    for (const Case& c : cases) {
        const gfx::Bitmap32 photo = Photo(c.photoWidth, c.photoHeight);
        const gfx::Bitmap32 background(c.width, c.height, 0xFF000000u);
        compose::Logo logo{gfx::Bitmap32(200, 80, 0xFFE0C040u), {compose::kBottomRight, 20, 20}};
        compose::FrameRequest request;
        request.width = c.width;
        request.height = c.height;
        request.background = &background;
        request.logo = &logo;
        common::SeededRandom random(1);
        photoframe::DriftRequest r;
        r.frameWidth = c.width;
        r.frameHeight = c.height;
        r.placement = compose::PlacePicture(compose::kSizeFit, c.width, c.height, photo.width(), photo.height(), random);
        r.pictureWidth = photo.width();
        r.pictureHeight = photo.height();
        r.strength = photoframe::DriftStrength::kGentle;
        r.focus = photoframe::PointF{0.4, 0.45};
        photoframe::DriftFrames drift(request, photo, *photoframe::PlanDrift(r));

        gfx::Bitmap32 frame, copy(c.width, c.height);
        drift.Render(0, frame);
        Times copies, frames;
        for (int i = 0; i < rounds; ++i) {
            copies.Time([&] { std::memcpy(copy.data(), frame.data(), frame.byteSize()); });
            frames.Time([&] { drift.Render((i + 1.0) / rounds, frame, true); });
        }
        PrintRow(c, "median", Median(copies.wall), Median(frames.wall));
        PrintRow(c, "fastest", Fastest(copies.wall), Fastest(frames.wall));
        PrintRow(c, "processor", Median(copies.processor), Median(frames.processor));
        if (copy.at(0, 0) == 1) std::puts("");  // keeps the copy from being optimised away
    }
    return 0;
}
