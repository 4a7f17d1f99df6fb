#pragma once
// Where placements and background colours take their chances from. The saver passes one
// process-wide generator; tests pass a script, so every draw is known and its order checked.

#include <cstdint>
#include <random>

namespace compose {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer in 0 .. n - 1; 0 when n <= 0. Every call is one draw, whatever n is.
    virtual int Random(int n) = 0;
};

class StdRandom final : public RandomSource {
public:
    explicit StdRandom(uint32_t seed = std::random_device{}()) : engine_(seed) {}
    int Random(int n) override {
        const uint32_t raw = engine_();
        return n > 0 ? int(uint64_t(raw) * uint64_t(n) >> 32) : 0;
    }

private:
    std::mt19937 engine_;
};

}  // namespace compose
