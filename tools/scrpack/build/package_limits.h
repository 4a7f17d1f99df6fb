#pragma once
// The package's 32-bit limits, checked before the slow work: every size and offset of a package is
// a signed 32-bit number, so the whole package holds at most 2 GiB - 1 bytes.

#include <cstdint>
#include <string>

namespace scrpack {

inline constexpr uint64_t kPackageLimit = 0x7FFFFFFF;

// What a collection will take once stored: `least` for sure, `most` at worst (compression and
// fitting decide where in between).
struct PackageEstimate {
    uint64_t least = 0;
    uint64_t most = 0;
    size_t items = 0;
};

// The message for a package of `bytes` (at least, when `atLeast`): the total, the limit and what
// to do about it.
std::string LimitMessage(uint64_t bytes, size_t items, bool atLeast);

}  // namespace scrpack
