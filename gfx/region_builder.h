#pragma once
// Assembles a Region row range by row range, top to bottom (internal to core_gfx).

#include <span>
#include <vector>

#include "gfx/region.h"

namespace gfx {

class RegionBuilder {
public:
    // Adds rows [top, bottom) holding the spans (left, right) pairs, sorted by left. Overlapping
    // and touching spans are merged, empty ones dropped, and everything is cut to the region
    // window of +-kRegionLimit. Row ranges must come in increasing order without overlap.
    void AddRows(int top, int bottom, std::span<const int> spans);

    Region Finish() { return std::move(region_); }

private:
    Region region_;
    std::vector<int> merged_;
};

}  // namespace gfx
