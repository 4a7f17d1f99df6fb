// What one frame of a drifting picture costs, against a memcpy of the whole frame measured in the
// same run: a landscape photo fitted to a 1920 x 1080 and a 3840 x 2160 screen (so the view is
// most of the frame), with a logo over it, at changing moments of its drift. Prints the median
// of interleaved rounds of each case and its ratio to the memcpy.
//
//   build/native/bin/drift_bench [rounds]      (default 15)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Case {
    int width, height;
    int photoWidth, photoHeight;  // as decoded: shrunk while decoding to at least the screen's size
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    const Case cases[] = {{1920, 1080, 2000, 1500}, {3840, 2160, 4000, 3000}};
    std::printf("%-11s %10s %10s %7s   (medians of %d rounds; drift frames at gentle strength)\n", "screen",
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
        std::vector<double> copies, frames;
        for (int i = 0; i < rounds; ++i) {
            auto t0 = Clock::now();
            std::memcpy(copy.data(), frame.data(), frame.byteSize());
            auto t1 = Clock::now();
            drift.Render((i + 1.0) / rounds, frame, true);
            auto t2 = Clock::now();
            copies.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            frames.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
        const double m = Median(copies), d = Median(frames);
        std::printf("%5dx%-5d %10.2f %10.2f %7.2f\n", c.width, c.height, m, d, d / m);
        if (copy.at(0, 0) == 1) std::puts("");  // keeps the copy from being optimised away
    }
    return 0;
}
