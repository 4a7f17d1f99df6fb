#pragma once
// Small picture files built in memory, for the loaders' tests.

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "gfx/bitmap32.h"
#include "gfx/codec/png_encoder.h"

namespace compose::testing {

// An RGBA PNG of the bitmap (straight alpha).
inline std::vector<uint8_t> EncodePng(const gfx::Bitmap32& bmp) {
    return gfx::codec::EncodePng(bmp, gfx::codec::PngChannels::kRgba);
}

// A 24-bit bottom-up BMP of the bitmap's colours.
inline std::vector<uint8_t> EncodeBmp24(const gfx::Bitmap32& bmp) {
    const int w = bmp.width(), h = bmp.height();
    const int stride = (w * 3 + 3) & ~3;
    const uint32_t pixelBytes = uint32_t(stride * h);
    std::vector<uint8_t> out;
    const auto u16 = [&out](uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    const auto u32 = [&out](uint32_t v) {
        out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    out.insert(out.end(), {'B', 'M'});
    u32(54 + pixelBytes), u32(0), u32(54);
    u32(40), u32(uint32_t(w)), u32(uint32_t(h)), u16(1), u16(24), u32(0), u32(pixelBytes), u32(2835), u32(2835), u32(0),
        u32(0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const gfx::Pixel p = bmp.at(x, y);
            out.insert(out.end(), {gfx::BlueOf(p), gfx::GreenOf(p), gfx::RedOf(p)});
        }
        out.insert(out.end(), size_t(stride - w * 3), 0);
    }
    return out;
}

}  // namespace compose::testing
