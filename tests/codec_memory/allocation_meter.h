#pragma once
// Counts the bytes the whole process holds through malloc, calloc, realloc and the aligned
// allocators (operator new and the C libraries all end there), and the most it held since the
// last Restart. Linking allocation_meter.cpp into a program replaces the C allocator's entry points.

#include <cstdint>

namespace codec_test {

class AllocationMeter {
public:
    // Starts a measurement from what is held now.
    AllocationMeter();
    // The most bytes held at once since the start, beyond what was held then.
    uint64_t PeakBytes() const;

private:
    int64_t start_;
};

}  // namespace codec_test
