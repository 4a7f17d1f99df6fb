/*
 * Builds a blurred backdrop that fills a width × height frame from a picture. BlurFill crops the
 * picture to the frame's shape with CoverCrop, shrinks that crop by style.reduction with
 * gfx::Stretch, and blurs the small copy with BoxBlur. It then dims each colour channel by
 * style.brightness / 255, sets alpha to 255 and stretches the result back up to the frame. BoxBlur
 * runs each pass as a row pass and then a column pass, in place, through one reused scratch line
 * filled by BoxLine.
 */
#include "gfx/photoframe/blur_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/stretch.h"

namespace photoframe {
namespace {

// One box pass over n pixels spaced `stride` apart, edges repeated, into `out`.
void BoxLine(const gfx::Pixel* in, size_t stride, int n, int radius, std::vector<gfx::Pixel>& out) {
    // BoxLine keeps a per-channel running sum over a window of span = 2 radius + 1 pixels. Each
    // output is that sum's rounded mean. For example, radius 1 and a sum of 10 give (10 + 1) / 3 =
    // 3. The window then slides on by adding one pixel and dropping another.
    out.resize(size_t(n));
    const int span = 2 * radius + 1;
    // Clamping the position repeats the first and last pixels beyond the ends, so n must be at
    // least 1.
    const auto at = [&](int i) { return in[size_t(std::clamp(i, 0, n - 1)) * stride]; };
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int i = -radius; i <= radius; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += (at(i) >> (8 * c)) & 0xFF;
    for (int i = 0; i < n; ++i) {
        gfx::Pixel p = 0;
        for (int c = 0; c < 4; ++c) p |= gfx::Pixel((sum[c] + uint32_t(span / 2)) / uint32_t(span)) << (8 * c);
        out[size_t(i)] = p;
        const gfx::Pixel leaving = at(i - radius), entering = at(i + radius + 1);
        for (int c = 0; c < 4; ++c) sum[c] = sum[c] + ((entering >> (8 * c)) & 0xFF) - ((leaving >> (8 * c)) & 0xFF);
    }
}

}  // namespace

// Returns the largest centred rectangle of the picture with the frame's shape. For example, 400 ×
// 300 into 200 × 200 gives 80000 > 60000, so w = 300 and left = 50, giving {50, 0, 350, 300}.
// Non-positive sizes give the whole picture, with negative sides clamped to 0.
gfx::Rect CoverCrop(int pw, int ph, int width, int height) {
    if (pw <= 0 || ph <= 0 || width <= 0 || height <= 0) return {0, 0, std::max(pw, 0), std::max(ph, 0)};
    // Compare shapes without rounding: pw / ph against width / height.
    if (int64_t(pw) * height > int64_t(ph) * width) {
        const int w = std::max(1, int(std::lround(double(ph) * width / height)));
        const int left = (pw - w) / 2;
        return {left, 0, left + w, ph};
    }
    const int h = std::max(1, int(std::lround(double(pw) * height / width)));
    const int top = (ph - h) / 2;
    return {0, top, pw, top + h};
}

// The row pass writes each row back before the column pass reads it. Column x is read as every
// w-th pixel from data(), which assumes the rows lie w pixels apart.
void BoxBlur(gfx::Bitmap32& bitmap, int radius, int passes) {
    if (bitmap.empty() || radius <= 0) return;
    std::vector<gfx::Pixel> line;
    const int w = bitmap.width(), h = bitmap.height();
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            BoxLine(bitmap.row(y), 1, w, radius, line);
            std::copy(line.begin(), line.end(), bitmap.row(y));
        }
        for (int x = 0; x < w; ++x) {
            BoxLine(bitmap.data() + x, size_t(w), h, radius, line);
            for (int y = 0; y < h; ++y) bitmap.at(x, y) = line[size_t(y)];
        }
    }
}

gfx::Bitmap32 BlurFill(const gfx::Bitmap32& picture, int width, int height, const BlurFillStyle& style) {
    gfx::Bitmap32 fill(width, height, gfx::kOpaqueBlack);
    if (picture.empty() || fill.empty()) return fill;
    // A reduction below 1 counts as 1, and the small bitmap is at least 1 × 1. For example, a 1920
    // × 1080 frame with reduction 8 gives 240 × 135.
    const int reduction = std::max(1, style.reduction);
    gfx::Bitmap32 small(std::max(1, width / reduction), std::max(1, height / reduction));
    gfx::Stretch(small, small.bounds(), picture, CoverCrop(picture.width(), picture.height(), width, height));
    // The blur radius is style.reach times the small bitmap's longer side, rounded and at least 1.
    // For example, 240 × 0.05 gives 12.
    BoxBlur(small, std::max(1, int(std::lround(std::max(small.width(), small.height()) * style.reach))), style.passes);
    for (size_t i = 0, n = small.byteSize() / sizeof(gfx::Pixel); i < n; ++i) {
        const gfx::Pixel p = small.data()[i];
        // Scales a channel by brightness / 255 with rounding. For example, 200 at brightness 128
        // gives (25600 + 127) / 255 = 100.
        const auto dim = [&](uint8_t c) { return uint8_t((uint32_t(c) * style.brightness + 127) / 255); };
        small.data()[i] = gfx::MakePixel(255, dim(gfx::RedOf(p)), dim(gfx::GreenOf(p)), dim(gfx::BlueOf(p)));
    }
    gfx::Stretch(fill, fill.bounds(), small, small.bounds());
    return fill;
}

}  // namespace photoframe
