#include <cstdint>
#include <cstdlib>

#include "gfx/text/text_renderer.h"

namespace text {

// Windows sets a font's height to -MulDiv(points, dpi, 72): the em height rounded half away from
// zero. A negative size is taken by its magnitude and nothing is smaller than one pixel, so a
// bad package value still gives visible text instead of a failure.
int FontRequest::PixelSize() const {
    const int64_t product = int64_t(std::abs(int64_t(points))) * (dpi > 0 ? dpi : 96);
    const int64_t px = (product + 36) / 72;
    return px < 1 ? 1 : px > 10000 ? 10000 : int(px);
}

}  // namespace text
