/*
 * Captures still overlays as a premultiplied layer: Capture draws them over black and over white,
 * takes each pixel's coverage from the difference, and records the 32-pixel tiles holding any
 * coverage. BlendOnto then composites only those tiles, clipped to a rectangle, with premultiplied
 * source-over.
 */
#include "gfx/photoframe/overlay_layer.h"

#include <algorithm>

namespace photoframe {
namespace {

constexpr int kTile = 32;

// Rounded division by 255 for products of two bytes. Example: 65025 gives 255, 32385 gives 127.
uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

}  // namespace

OverlayLayer OverlayLayer::Capture(int width, int height, const std::function<void(gfx::Bitmap32&)>& draw) {
    OverlayLayer layer;
    gfx::Bitmap32 overBlack(width, height, gfx::kOpaqueBlack);
    gfx::Bitmap32 overWhite(width, height, 0xFFFFFFFFu);
    draw(overBlack);
    draw(overWhite);
    layer.premultiplied_.SetSize(width, height, 0);
    for (int ty = 0; ty < height; ty += kTile) {
        for (int tx = 0; tx < width; tx += kTile) {
            const gfx::Rect tile{tx, ty, std::min(tx + kTile, width), std::min(ty + kTile, height)};
            bool covered = false;
            for (int y = tile.top; y < tile.bottom; ++y) {
                for (int x = tile.left; x < tile.right; ++x) {
                    const gfx::Pixel b = overBlack.at(x, y), w = overWhite.at(x, y);
                    // The channel that let the most of the white through decides: rounding makes the
                    // three differ by one at most.
                    const int through = std::max({int(gfx::RedOf(w)) - gfx::RedOf(b), int(gfx::GreenOf(w)) - gfx::GreenOf(b),
                                                  int(gfx::BlueOf(w)) - gfx::BlueOf(b), 0});
                    const uint8_t coverage = uint8_t(255 - std::min(through, 255));
                    if (coverage == 0) continue;
                    covered = true;
                    // The black result is the colour already scaled by coverage; the min keeps
                    // each channel at or below alpha, as premultiplied pixels need.
                    layer.premultiplied_.at(x, y) =
                        gfx::MakePixel(coverage, std::min(gfx::RedOf(b), coverage), std::min(gfx::GreenOf(b), coverage),
                                       std::min(gfx::BlueOf(b), coverage));
                }
            }
            // Tiles without coverage are not stored, so BlendOnto never visits them.
            if (covered) layer.tiles_.push_back(tile);
        }
    }
    return layer;
}

void OverlayLayer::BlendOnto(gfx::PixelRows frame, const gfx::Rect& within) const {
    if (frame.width() != premultiplied_.width() || frame.height() != premultiplied_.height()) return;
    for (const gfx::Rect& tile : tiles_) {
        const gfx::Rect r = gfx::Intersect(tile, within);
        for (int y = r.top; y < r.bottom; ++y) {
            const gfx::Pixel* src = premultiplied_.row(y);
            gfx::Pixel* dst = frame.row(y);
            for (int x = r.left; x < r.right; ++x) {
                const gfx::Pixel s = src[x];
                const uint32_t a = gfx::AlphaOf(s);
                if (a == 0) continue;
                if (a == 255) {
                    dst[x] = s;
                    continue;
                }
                const gfx::Pixel d = dst[x];
                // Source-over for premultiplied pixels: out = s + d * (255 - a) / 255. Example:
                // alpha 128 over red 200 adds Div255(200 * 127) = 100 to the source's red.
                const uint32_t keep = 255 - a;
                dst[x] = gfx::MakePixel(uint8_t(a + Div255(gfx::AlphaOf(d) * keep)),
                                        uint8_t(gfx::RedOf(s) + Div255(gfx::RedOf(d) * keep)),
                                        uint8_t(gfx::GreenOf(s) + Div255(gfx::GreenOf(d) * keep)),
                                        uint8_t(gfx::BlueOf(s) + Div255(gfx::BlueOf(d) * keep)));
            }
        }
    }
}

}  // namespace photoframe
