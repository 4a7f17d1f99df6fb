#pragma once
// The one random-number interface of the core. Production code seeds a generator once per run;
// tests inject a fixed sequence so every random choice is reproducible.

#include <cstdint>
#include <random>

namespace common {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer in [0, n); 0 when n <= 0.
    virtual int Below(int n) = 0;
};

// Seeded pseudo-random source for real runs and seeded tests.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    int Below(int n) override {
        if (n <= 0) return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace common
