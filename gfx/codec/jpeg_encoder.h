#pragma once
// JPEG bytes of a bitmap through libjpeg-turbo: what scrpack stores when it fits a photo to the
// screen, and what tests and benchmarks use for picture files.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/bitmap32.h"

namespace gfx::codec {

// Baseline JPEG, 4:2:0, at `quality` 1..100 (clamped); alpha is left out. Throws
// std::runtime_error when the bitmap is empty or the library fails.
std::vector<uint8_t> EncodeJpeg(const gfx::Bitmap32& bitmap, int quality);

// A picture held as a decoder of YCbCr formats hands it over: full-size luma and two chroma planes
// of half its width and height (rounded up), in JPEG's own colours (BT.601, full range).
struct YCbCr420View {
    struct Plane {
        const uint8_t* data = nullptr;
        ptrdiff_t stride = 0;
    };
    int width = 0, height = 0;
    Plane y, cb, cr;
};

// The same baseline 4:2:0 JPEG from planes already in JPEG's colours and sampling: the library
// only transforms and packs them, so no colour conversion or chroma reduction is done twice.
// Throws as EncodeJpeg does.
std::vector<uint8_t> EncodeJpeg(const YCbCr420View& picture, int quality);

}  // namespace gfx::codec
