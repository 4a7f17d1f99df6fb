#pragma once
// How far a decoded picture lies from the picture it was made from, for lossy round trips.

#include <array>
#include <cstddef>
#include <cstdlib>

#include "gfx/bitmap32.h"

namespace test_support {

// Mean absolute difference per channel (R, G, B) over the opaque pixels of `expected`; `actual`
// must be at least as large.
inline std::array<double, 3> MeanDifference(const gfx::Bitmap32& expected, const gfx::Bitmap32& actual) {
    std::array<double, 3> sum{};
    size_t n = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const gfx::Pixel e = expected.at(x, y), a = actual.at(x, y);
            if (gfx::AlphaOf(e) == 0) continue;
            sum[0] += std::abs(int(gfx::RedOf(e)) - int(gfx::RedOf(a)));
            sum[1] += std::abs(int(gfx::GreenOf(e)) - int(gfx::GreenOf(a)));
            sum[2] += std::abs(int(gfx::BlueOf(e)) - int(gfx::BlueOf(a)));
            ++n;
        }
    }
    for (double& s : sum) s /= double(n);
    return sum;
}

}  // namespace test_support
