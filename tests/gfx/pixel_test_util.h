#pragma once
// Seeded pictures and checksums shared by the gfx tests.

#include <cstdint>
#include <random>

#include "gfx/bitmap32.h"
#include "gfx/pixel_path.h"

namespace gfx::test {

// Alpha mixes of seeded pictures: the blend loops take different branches for each.
enum class AlphaMix { Random, Opaque, Transparent, Mixed };

inline Bitmap32 SeededBitmap(uint32_t seed, int w, int h, AlphaMix mix = AlphaMix::Random) {
    std::mt19937 rng(seed);
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Pixel p = rng();
            switch (mix) {
                case AlphaMix::Random: break;
                case AlphaMix::Opaque: p |= 0xFF000000u; break;
                case AlphaMix::Transparent: p &= 0x00FFFFFFu; break;
                case AlphaMix::Mixed: {
                    // Runs of opaque, transparent and partial pixels, as in real pictures with masks.
                    const uint32_t kind = ((x / 7) + (y / 3)) % 3;
                    p = kind == 0 ? (p | 0xFF000000u) : kind == 1 ? (p & 0x00FFFFFFu) : p;
                    break;
                }
            }
            b.at(x, y) = p;
        }
    }
    return b;
}

inline uint32_t Crc32(const Bitmap32& b) {
    uint32_t crc = 0xFFFFFFFFu;
    const auto* bytes = reinterpret_cast<const uint8_t*>(b.data());
    for (size_t i = 0; i < b.byteSize(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Runs a test body with one pixel path forced and restores Auto afterwards.
class ScopedPixelPath {
public:
    explicit ScopedPixelPath(PixelPath path) { SetPixelPath(path); }
    ~ScopedPixelPath() { SetPixelPath(PixelPath::Auto); }
    ScopedPixelPath(const ScopedPixelPath&) = delete;
    ScopedPixelPath& operator=(const ScopedPixelPath&) = delete;
};

inline constexpr PixelPath kAllPaths[] = {PixelPath::Reference, PixelPath::Sse2, PixelPath::Avx2, PixelPath::Avx512};

}  // namespace gfx::test
