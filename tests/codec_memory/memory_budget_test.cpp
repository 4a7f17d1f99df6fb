// Memory in proportion to the data: small files declaring huge pictures are refused before the
// picture is allocated, a GIF's canvas covers its frames rather than a huge logical screen, and a
// large picture whose data is really there still decodes within its bitmap plus the working
// memory. Memory is the peak the process held during the call, counted at the allocator.
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "allocation_meter.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/gif_animation.h"
#include "reproducers.h"

namespace {

using codec_test::AllocationMeter;
using codec_test::Bytes;
using gfx::codec::DecodeOptions;

// A refused file costs next to nothing: its bytes and the decoder's bookkeeping.
constexpr uint64_t kRefusalBytes = uint64_t(8) << 20;

struct Reproducer {
    const char* what;
    std::function<Bytes()> make;
    const char* extension;
};

const Reproducer kReproducers[] = {
    {"LZW TIFF of 30 KB declaring 20000 x 6000", [] { return codec_test::TiffLzwSingleStrip(20000, 6000, 30000); },
     ".tif"},
    {"PNG of 9 KB declaring 16384 x 8192", [] { return codec_test::PngRgb(16384, 8192, 9'000'000); }, ".png"},
    {"RLE bitmap of 1 KB declaring 16000 x 8000", [] { return codec_test::BmpRle8(16000, 8000); }, ".bmp"},
};

class DeclaredHuge : public testing::TestWithParam<Reproducer> {};

TEST_P(DeclaredHuge, IsRefusedBeforeAllocating) {
    const Bytes bytes = GetParam().make();
    ASSERT_LT(bytes.size(), 40'000u);
    const AllocationMeter meter;
    const auto result = gfx::codec::DecodePicture(bytes, GetParam().extension);
    const uint64_t peak = meter.PeakBytes();
    RecordProperty("peak_bytes", std::to_string(peak));
    ASSERT_FALSE(result.ok()) << "decoded " << result->bitmap.width() << " x " << result->bitmap.height();
    EXPECT_THAT(result.error(), testing::HasSubstr("bytes of data can hold"));
    EXPECT_LT(peak, kRefusalBytes) << "peak " << (peak >> 20) << " MB";
}

INSTANTIATE_TEST_SUITE_P(Files, DeclaredHuge, testing::ValuesIn(kReproducers),
                         [](const testing::TestParamInfo<Reproducer>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// 11585 x 11585 is just below the pixel limit: the logical screen alone would cost 512 MB.
TEST(GifCanvas, CoversTheFramesOfAHugeLogicalScreen) {
    const Bytes bytes = codec_test::GifFrames(11585, 11585, 64, 48, 3);
    {
        const AllocationMeter meter;
        auto gif = gfx::codec::GifAnimation::Open(bytes);
        ASSERT_TRUE(gif.ok()) << gif.error();
        EXPECT_EQ(gif->width(), 64 + 2 * 8);
        EXPECT_EQ(gif->height(), 48 + 2 * 4);
        ASSERT_EQ(gif->frameCount(), 3);
        EXPECT_EQ(gif->frame(2).rect, (gfx::Rect{16, 8, 80, 56}));
        const gfx::Bitmap32& last = gif->ComposeFrame(2);
        EXPECT_EQ(last.at(0, 0), gfx::MakePixel(255, 255, 0, 0));    // frame 0 shows at the corner
        EXPECT_EQ(last.at(79, 55), gfx::MakePixel(255, 0, 0, 255));  // frame 2 on top
        EXPECT_EQ(last.at(79, 0), 0u);                               // no frame drew here
        RecordProperty("animation_peak_bytes", std::to_string(meter.PeakBytes()));
        EXPECT_LT(meter.PeakBytes(), kRefusalBytes) << "peak " << (meter.PeakBytes() >> 20) << " MB";
    }
    const AllocationMeter meter;
    const auto still = gfx::codec::DecodePicture(bytes, ".gif");
    ASSERT_TRUE(still.ok()) << still.error();
    EXPECT_EQ(still->bitmap.width(), 64);
    EXPECT_EQ(still->bitmap.height(), 48);
    EXPECT_LT(meter.PeakBytes(), kRefusalBytes);
}

// A logical screen not far beyond its frames stays the canvas: the frames keep their places.
TEST(GifCanvas, KeepsAPlausibleLogicalScreen) {
    auto gif = gfx::codec::GifAnimation::Open(codec_test::GifFrames(3000, 2000, 2000, 1000, 2));
    ASSERT_TRUE(gif.ok()) << gif.error();
    EXPECT_EQ(gif->width(), 3000);
    EXPECT_EQ(gif->height(), 2000);
    EXPECT_EQ(gif->frame(1).rect, (gfx::Rect{8, 4, 2008, 1004}));
}

// Deflate at its best (about 1030 to 1) still passes the bound: 36 MB of rows in some 35 KB.
TEST(DeclaredLarge, DecodesWithinItsBitmapAndTheWorkingMemory) {
    const uint32_t width = 4000, height = 3000;
    const Bytes bytes = codec_test::PngRgb(width, height, height * (width * 3 + 1));
    const AllocationMeter meter;
    const auto result = gfx::codec::DecodePicture(bytes, ".png");
    const uint64_t peak = meter.PeakBytes();
    RecordProperty("peak_bytes", std::to_string(peak));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->bitmap.width(), int(width));
    const uint64_t bitmapBytes = uint64_t(width) * height * 4;
    EXPECT_GE(peak, bitmapBytes);  // the meter sees the decoder's allocations
    EXPECT_LE(peak, bitmapBytes + DecodeOptions::kWorkingBytes) << "peak " << (peak >> 20) << " MB";
}

}  // namespace
