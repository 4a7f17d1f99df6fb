#pragma once
// Generated test data: bytes that do not compress and bytes that do, each reproducible by seed.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace test_support {

// Bytes that do not compress.
inline std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

// Bytes that compress well, different per seed.
inline std::vector<uint8_t> Text(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t("slideshow "[(i + seed) % 10]);
    return v;
}

}  // namespace test_support
