/*
 * Formats the message shown when a package would pass its 32-bit limit, giving the size in GiB and
 * in bytes, the item count and remedies.
 */
#include "package_limits.h"

#include <cstdio>

namespace scrpack {

std::string LimitMessage(uint64_t bytes, size_t items, bool atLeast) {
    char size[64];
    // For example, 3221225472 bytes prints as 3.00 GiB.
    std::snprintf(size, sizeof size, "%.2f GiB", double(bytes) / (1024.0 * 1024.0 * 1024.0));
    return std::string("the package would take ") + (atLeast ? "at least " : "") + size + " (" +
           std::to_string(bytes) + " bytes, " + std::to_string(items) + " items), more than the " +
           std::to_string(kPackageLimit) +
           " bytes a screen saver package can hold (its sizes and offsets are 32-bit): fit the pictures to the "
           "screen (fit = \"3840x2160\" in [saver]), leave out some items, or make several screen savers";
}

}  // namespace scrpack
