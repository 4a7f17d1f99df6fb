#pragma once
// Splitting a fuzzer's input into a few choices (taken from its first bytes) and the data.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : rest_(data, size) {}

    // The next byte as a choice among `count` (0 when the input has run out).
    size_t Choose(size_t count) {
        if (rest_.empty()) return 0;
        const size_t choice = rest_[0] % count;
        rest_ = rest_.subspan(1);
        return choice;
    }
    std::span<const uint8_t> rest() const { return rest_; }

private:
    std::span<const uint8_t> rest_;
};

// A broken promise of the code under test: libFuzzer reports the abort with the input.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace fuzz
