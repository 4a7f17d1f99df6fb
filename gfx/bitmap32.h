#pragma once
// A 32-bit ARGB picture with per-pixel alpha.
//
// Memory layout is that of a top-down 32-bit DIB: rows follow each other without padding, each
// pixel a little-endian 0xAARRGGBB word (bytes B, G, R, A), so the Windows layer hands the buffer
// to GDI as it is.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/rect.h"

namespace gfx {

using Pixel = uint32_t;  // 0xAARRGGBB

constexpr Pixel kOpaqueBlack = 0xFF000000u;

constexpr Pixel MakePixel(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (Pixel(a) << 24) | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
constexpr uint8_t AlphaOf(Pixel p) { return uint8_t(p >> 24); }
constexpr uint8_t RedOf(Pixel p) { return uint8_t(p >> 16); }
constexpr uint8_t GreenOf(Pixel p) { return uint8_t(p >> 8); }
constexpr uint8_t BlueOf(Pixel p) { return uint8_t(p); }

class Bitmap32 {
public:
    Bitmap32() = default;
    // Throws std::bad_alloc when the size is absurd; negative sizes count as 0.
    Bitmap32(int width, int height, Pixel fill = kOpaqueBlack) { SetSize(width, height, fill); }

    void SetSize(int width, int height, Pixel fill = kOpaqueBlack) {
        width_ = width > 0 && height > 0 ? width : 0;
        height_ = width > 0 && height > 0 ? height : 0;
        pixels_.assign(size_t(width_) * size_t(height_), fill);
    }

    // For a picture whose every pixel is written before it is read: the memory of the same size
    // is kept as it is instead of being filled again (a 4K frame costs a pass over 33 MB).
    void SetSizeForOverwrite(int width, int height) {
        width_ = width > 0 && height > 0 ? width : 0;
        height_ = width > 0 && height > 0 ? height : 0;
        pixels_.resize(size_t(width_) * size_t(height_), kOpaqueBlack);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    Rect bounds() const { return {0, 0, width_, height_}; }

    Pixel* data() { return pixels_.data(); }
    const Pixel* data() const { return pixels_.data(); }
    Pixel* row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const Pixel* row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    Pixel& at(int x, int y) { return row(y)[x]; }
    Pixel at(int x, int y) const { return row(y)[x]; }
    size_t byteSize() const { return pixels_.size() * sizeof(Pixel); }

    bool operator==(const Bitmap32&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace gfx
