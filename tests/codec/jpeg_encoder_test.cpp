// JPEG from YCbCr planes: as close to the source as the JPEG the library makes from RGB, at every
// size (edge blocks padded by repeating the last column and row, odd chroma sizes).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "tests/support/pixel_difference.h"

namespace {

using gfx::Bitmap32;

// Smooth colours with a sharp bright last column and row: wrong padding or a shifted plane shows
// at the edges the padding touches.
Bitmap32 Scene(int width, int height) {
    Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == width - 1 || y == height - 1;
            b.at(x, y) = edge ? gfx::MakePixel(255, 250, 240, 60)
                              : gfx::MakePixel(255, uint8_t(40 + 150 * x / width), uint8_t(200 - 120 * y / height), 120);
        }
    }
    return b;
}

// The planes JPEG itself would hold: BT.601 full range, chroma averaged over 2x2 squares.
struct Planes {
    std::vector<uint8_t> y, cb, cr;
    int stride = 0, chromaStride = 0;
};

Planes ToPlanes(const Bitmap32& b) {
    Planes p;
    // Strides wider than the rows, as decoders hand them over.
    p.stride = b.width() + 5;
    p.chromaStride = (b.width() + 1) / 2 + 3;
    const int cw = (b.width() + 1) / 2, ch = (b.height() + 1) / 2;
    p.y.assign(size_t(p.stride) * size_t(b.height()), 0);
    p.cb.assign(size_t(p.chromaStride) * size_t(ch), 0);
    p.cr.assign(p.cb.size(), 0);
    const auto clamp = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const gfx::Pixel q = b.at(x, y);
            p.y[size_t(y * p.stride + x)] = clamp(0.299 * gfx::RedOf(q) + 0.587 * gfx::GreenOf(q) + 0.114 * gfx::BlueOf(q));
        }
    }
    for (int cy = 0; cy < ch; ++cy) {
        for (int cx = 0; cx < cw; ++cx) {
            double cb = 0, cr = 0;
            int n = 0;
            for (int y = 2 * cy; y < std::min(b.height(), 2 * cy + 2); ++y) {
                for (int x = 2 * cx; x < std::min(b.width(), 2 * cx + 2); ++x, ++n) {
                    const gfx::Pixel q = b.at(x, y);
                    const double r = gfx::RedOf(q), g = gfx::GreenOf(q), bl = gfx::BlueOf(q);
                    cb += 128 - 0.168736 * r - 0.331264 * g + 0.5 * bl;
                    cr += 128 + 0.5 * r - 0.418688 * g - 0.081312 * bl;
                }
            }
            p.cb[size_t(cy * p.chromaStride + cx)] = clamp(cb / n);
            p.cr[size_t(cy * p.chromaStride + cx)] = clamp(cr / n);
        }
    }
    return p;
}

Bitmap32 Decode(const std::vector<uint8_t>& jpeg) {
    const gfx::codec::DecodeResult d = gfx::codec::DecodePicture(jpeg, ".jpg");
    EXPECT_TRUE(d) << d.error();
    return d ? d->bitmap : Bitmap32();
}

// Mean absolute difference over the last column and the last row, all channels: where the
// padding of the edge blocks shows.
double EdgeDifference(const Bitmap32& expected, const Bitmap32& actual) {
    double sum = 0;
    int n = 0;
    const auto add = [&](int x, int y) {
        const gfx::Pixel e = expected.at(x, y), a = actual.at(x, y);
        sum += std::abs(gfx::RedOf(e) - gfx::RedOf(a)) + std::abs(gfx::GreenOf(e) - gfx::GreenOf(a)) +
               std::abs(gfx::BlueOf(e) - gfx::BlueOf(a));
        n += 3;
    };
    for (int y = 0; y < expected.height(); ++y) add(expected.width() - 1, y);
    for (int x = 0; x + 1 < expected.width(); ++x) add(x, expected.height() - 1);
    return sum / n;
}

TEST(JpegFromPlanes, LiesAsCloseToTheSourceAsTheRgbEncodersPictureAtEverySize) {
    const struct {
        int width, height;
    } kSizes[] = {{1, 1}, {9, 9}, {16, 16}, {17, 15}, {33, 7}, {64, 48}, {91, 37}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        const Bitmap32 scene = Scene(size.width, size.height);
        const Planes p = ToPlanes(scene);
        gfx::codec::YCbCr420View view;
        view.width = size.width;
        view.height = size.height;
        view.y = {p.y.data(), p.stride};
        view.cb = {p.cb.data(), p.chromaStride};
        view.cr = {p.cr.data(), p.chromaStride};
        // A middling quality, where what the edge blocks hold beyond the picture shows inside it.
        const Bitmap32 fromPlanes = Decode(gfx::codec::EncodeJpeg(view, 75));
        const Bitmap32 fromRgb = Decode(gfx::codec::EncodeJpeg(scene, 75));
        ASSERT_EQ(fromPlanes.width(), size.width);
        ASSERT_EQ(fromPlanes.height(), size.height);
        // Edge blocks are padded a little differently (the library repeats the last full-size
        // pixel before reducing the chroma, the planes repeat their last chroma sample), so the two
        // JPEGs are not bit for bit equal: each lies as close to the source, within a level or two.
        const std::array<double, 3> planesOff = test_support::MeanDifference(scene, fromPlanes);
        const std::array<double, 3> rgbOff = test_support::MeanDifference(scene, fromRgb);
        for (size_t c = 0; c < 3; ++c) EXPECT_LE(planesOff[c], rgbOff[c] + 1.0) << "channel " << c;
        EXPECT_LE(EdgeDifference(scene, fromPlanes), EdgeDifference(scene, fromRgb) + 2.0);
    }
}

TEST(JpegFromPlanes, AnEmptyPictureIsRefused) {
    gfx::codec::YCbCr420View view;
    EXPECT_THROW(gfx::codec::EncodeJpeg(view, 90), std::runtime_error);
}

}  // namespace
