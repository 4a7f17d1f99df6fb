// GIF animation: composition by disposal methods against ImageMagick's -coalesce, timing and
// looping, and the damaged or odd files the composer must survive.
#include "gfx/codec/gif_animation.h"

#include <cstring>
#include <optional>
#include <vector>

#include <gif_lib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

using gfx::Pixel;
using gfx::Rect;
using gfx::codec::GifAnimation;

// Opens a generated fixture, recording a failure with the error message when the open does not
// succeed.
GifAnimation OpenFixture(const std::string& file) {
    auto gif = GifAnimation::OpenFile(codec_test::Fixture(file));
    EXPECT_TRUE(gif.ok()) << gif.error();
    return std::move(gif).value();
}

TEST(GifAnimation, ComposesEveryFrameAsTheReferenceCoalesces) {
    GifAnimation gif = OpenFixture("gif_anim.gif");
    const codec_test::Reference ref = codec_test::LoadReference("gif_anim");
    ASSERT_EQ(gif.frameCount(), 4);
    ASSERT_EQ(ref.frames(), 4);
    EXPECT_EQ(gif.width(), 40);
    EXPECT_EQ(gif.height(), 30);
    // In order, then backwards and after a wrap: the composer's state must not leak between them.
    for (int k : {0, 1, 2, 3, 1, 0, 3, 2}) {
        SCOPED_TRACE("frame " + std::to_string(k));
        // Tolerance 0: every composed frame must match ImageMagick's coalesced frame exactly.
        EXPECT_EQ(codec_test::CompareToReference(gif.ComposeFrame(k), ref, 0, k), "");
    }
}

TEST(GifAnimation, ReportsTimingDisposalAndTransparencyPerFrame) {
    const GifAnimation gif = OpenFixture("gif_anim.gif");
    // Rect is given as left, top, right, bottom; fileDelayCs is the delay stored in the file in
    // hundredths of a second, delayMs the delay used for playing.
    struct Expected {
        Rect rect;
        int disposal;
        int fileDelayCs;
        int delayMs;
        bool transparent;
    };
    const Expected expected[] = {
        {{0, 0, 40, 30}, 1, 10, 100, true},
        {{6, 5, 26, 19}, 3, 25, 250, true},
        {{20, 14, 36, 26}, 2, 0, 100, true},  // a zero delay plays at the usual minimum
        {{24, 16, 34, 26}, 0, 7, 70, false},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const auto& f = gif.frame(k);
        EXPECT_EQ(f.rect, expected[k].rect);
        EXPECT_EQ(f.disposal, expected[k].disposal);
        EXPECT_EQ(f.fileDelayCs, expected[k].fileDelayCs);
        EXPECT_EQ(f.delayMs, expected[k].delayMs);
        EXPECT_EQ(f.transparentColour.has_value(), expected[k].transparent);
        if (f.transparentColour) {
            // A transparent colour is reported with alpha 255, as the opaque palette colour that
            // the frame marks transparent.
            EXPECT_EQ(gfx::AlphaOf(*f.transparentColour), 255);
        }
    }
    EXPECT_TRUE(gif.transparent());
    // ImageMagick's "-loop 3" (three plays) is stored as two repeats.
    EXPECT_EQ(gif.loopCount(), std::optional<int>(2));
    EXPECT_TRUE(gif.loops());
}

TEST(GifAnimation, FileErrorsNameTheFile) {
    const auto missing = GifAnimation::OpenFile(codec_test::Fixture("absent.gif"));
    EXPECT_THAT(missing.error(), testing::HasSubstr("absent.gif: cannot read the file"));
    const auto notGif = GifAnimation::OpenFile(codec_test::Fixture("png_rgb8.png"));
    EXPECT_THAT(notGif.error(), testing::HasSubstr("png_rgb8.png: GIF: "));
}

TEST(GifAnimation, WithoutLoopingExtensionPlaysOnce) {
    const GifAnimation gif = OpenFixture("gif_once.gif");
    EXPECT_EQ(gif.frameCount(), 2);
    EXPECT_EQ(gif.loopCount(), std::nullopt);
    EXPECT_FALSE(gif.loops());
}

// ---- hand-made GIFs for the odd cases ----

struct TestFrame {
    // Right and bottom are exclusive, as the clipping test shows: {2, 1, 9, 7} on a 4 x 3 screen
    // becomes {2, 1, 4, 3}.
    Rect rect;
    // Palette indices row by row, rect.width() * rect.height() of them.
    std::vector<uint8_t> indices;  // rect.width() x rect.height()
    // Defaults: disposal 1 (leave in place), a 5 cs delay and -1 for no transparent index.
    int disposal = 1;
    int delayCs = 5;
    int transparentIndex = -1;
};

// Palette: 0 black, 1 red, 2 green, 3 blue.
constexpr Pixel kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// Output callback of the giflib writer: appends each chunk to the vector given as user data to
// EGifOpen and reports the whole length as written.
int Append(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Writes a GIF into memory with a 4-colour global palette, an optional looping extension and, for
// each frame, a control extension and an image without a local palette.
std::vector<uint8_t> MakeGif(int screenWidth, int screenHeight, const std::vector<TestFrame>& frames,
                             std::optional<int> loop = std::nullopt) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Append, &error);
    EXPECT_NE(gif, nullptr);
    const GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Forces the GIF89a version, which graphics control extensions need.
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, map), GIF_OK);
    GifFreeMapObject(map);  // the writer keeps its own copy
    if (loop) {
        // The NETSCAPE2.0 sub-block holds 1 and then the loop count as 16 bits, low byte first.
        const GifByteType count[3] = {1, GifByteType(*loop & 0xFF), GifByteType(*loop >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(gif, 3, count);
        EGifPutExtensionTrailer(gif);
    }
    for (const TestFrame& f : frames) {
        // Fields in order: disposal mode, user input flag, delay in hundredths of a second and
        // transparent index.
        const GraphicsControlBlock gcb{f.disposal, false, f.delayCs, f.transparentIndex};
        GifByteType control[4];
        EGifGCBToExtension(&gcb, control);
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), GIF_OK);
        EXPECT_EQ(EGifPutImageDesc(gif, f.rect.left, f.rect.top, f.rect.width(), f.rect.height(), false, nullptr), GIF_OK);
        std::vector<GifPixelType> pixels(f.indices.begin(), f.indices.end());
        // The whole frame is written in one call, all rows at once, since indices hold width *
        // height pixels.
        EXPECT_EQ(EGifPutLine(gif, pixels.data(), int(pixels.size())), GIF_OK);
    }
    // Closing writes the trailer byte and frees the writer; only after it is `out` complete.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

std::vector<uint8_t> Filled(const Rect& r, uint8_t index) { return std::vector<uint8_t>(size_t(r.width() * r.height()), index); }

// Keeps the 5 cs delay and no transparent index from TestFrame's defaults.
TestFrame Solid(Rect r, uint8_t index, int disposal = 1) { return {r, Filled(r, index), disposal}; }

TEST(GifAnimation, ClipsFramesThatReachBeyondTheScreen) {
    // Frame 1 covers {2, 1, 9, 7}, reaching beyond the 4 x 3 screen; it must be clipped to {2, 1,
    // 4, 3}, leaving frame 0's red to its left.
    const auto bytes = MakeGif(4, 3, {Solid({0, 0, 4, 3}, 1), Solid({2, 1, 9, 7}, 2)});
    auto gif = GifAnimation::Open(bytes);
    ASSERT_TRUE(gif.ok()) << gif.error();
    EXPECT_EQ(gif->frame(1).rect, (Rect{2, 1, 4, 3}));
    const gfx::Bitmap32& canvas = gif->ComposeFrame(1);
    EXPECT_EQ(canvas.at(1, 1), kRed);
    EXPECT_EQ(canvas.at(3, 2), kGreen);
}

TEST(GifAnimation, ZeroScreenTakesTheFramesExtent) {
    // With a zero screen size the canvas becomes the union of the frame rects: right edges 3 and 5
    // give width 5, bottom edges 4 and 2 give height 4.
    const auto bytes = MakeGif(0, 0, {Solid({1, 1, 3, 4}, 3), Solid({0, 0, 5, 2}, 1)});
    auto gif = GifAnimation::Open(bytes);
    ASSERT_TRUE(gif.ok()) << gif.error();
    EXPECT_EQ(gif->width(), 5);
    EXPECT_EQ(gif->height(), 4);
    const gfx::Bitmap32& first = gif->ComposeFrame(0);
    // 0 is a fully transparent pixel: no frame has drawn there yet.
    EXPECT_EQ(first.at(0, 0), 0u);  // not covered yet: transparent
    EXPECT_EQ(first.at(2, 3), kBlue);
}

TEST(GifAnimation, DisposalRestoresOrClearsBeforeTheNextFrame) {
    // Frame 1 is drawn over frame 0 and then restored (3); frame 2 is cleared (2); frame 3 draws
    // one pixel, so the rest of the canvas shows what the disposals left.
    const Rect full{0, 0, 3, 1};
    // Red, black, red with index 0 transparent, disposal 1 and a 5 cs delay: the middle pixel
    // keeps the empty canvas.
    TestFrame holed{full, {1, 0, 1}, 1, 5, 0};  // index 0 transparent: the middle stays uncovered
    // Frame 1 draws green over the left two pixels and is restored (3); frame 2 draws blue on the
    // right and is cleared (2); frame 3 draws blue in the middle.
    const auto bytes = MakeGif(3, 1,
                               {holed, Solid({0, 0, 2, 1}, 2, 3), Solid({2, 0, 3, 1}, 3, 2), Solid({1, 0, 2, 1}, 3)});
    auto gif = GifAnimation::Open(bytes);
    ASSERT_TRUE(gif.ok()) << gif.error();
    const std::vector<std::vector<Pixel>> expected = {
        {kRed, 0, kRed},
        {kGreen, kGreen, kRed},
        {kRed, 0, kBlue},    // frame 1 undone: frame 0 again, then frame 2
        {kRed, kBlue, 0},    // frame 2 cleared to transparent
    };
    for (int k = 0; k < 4; ++k) {
        const gfx::Bitmap32& c = gif->ComposeFrame(k);
        // The canvas is 3 x 1, so its first three pixels are the whole frame.
        EXPECT_THAT(std::vector<Pixel>(c.data(), c.data() + 3), testing::ElementsAreArray(expected[size_t(k)]))
            << "frame " << k;
    }
}

TEST(GifAnimation, ShortDelaysPlayAtTheUsualMinimum) {
    std::vector<TestFrame> frames;
    // Delays of 0 and 1 cs must be raised to 100 ms, while 2 cs plays as 20 ms and 50 cs as 500
    // ms.
    for (int cs : {0, 1, 2, 50}) {
        TestFrame f = Solid({0, 0, 1, 1}, 1);
        f.delayCs = cs;
        frames.push_back(f);
    }
    // The final 0 writes a looping extension whose count is 0, which loopCount must report as 0
    // rather than as no value.
    auto gif = GifAnimation::Open(MakeGif(1, 1, frames, 0));
    ASSERT_TRUE(gif.ok()) << gif.error();
    const int expected[] = {100, 100, 20, 500};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(gif->frame(k).delayMs, expected[k]) << "frame " << k;
    EXPECT_EQ(gif->loopCount(), std::optional<int>(0));
}

TEST(GifAnimation, CutOffFilesKeepTheWholeFramesOnly) {
    const std::vector<TestFrame> frames = {Solid({0, 0, 8, 8}, 1), Solid({0, 0, 8, 8}, 2), Solid({0, 0, 8, 8}, 3)};
    const auto bytes = MakeGif(8, 8, frames);
    // Where each frame ends: the same file with fewer frames, less its trailer byte.
    auto endOf = [&](size_t n) { return MakeGif(8, 8, {frames.begin(), frames.begin() + std::ptrdiff_t(n)}).size() - 1; };
    struct Case {
        size_t length;
        int frames;  // 0: the open fails
    };
    const Case cases[] = {
        {bytes.size() - 1, 3},  // no trailer
        {endOf(2) + 5, 2},      // inside the third frame
        {endOf(1) + 3, 1},      // inside the second frame's control block
        {endOf(1) - 4, 0},      // inside the first frame's data
        {10, 0},                // inside the screen descriptor
    };
    constexpr Pixel kColours[] = {kRed, kGreen, kBlue};
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        // Each case opens only the first c.length bytes of the same file.
        auto gif = GifAnimation::Open(std::span(bytes.data(), c.length));
        if (c.frames == 0) {
            EXPECT_FALSE(gif.ok());
            EXPECT_THAT(gif.error(), testing::StartsWith("GIF: "));
            continue;
        }
        ASSERT_TRUE(gif.ok()) << gif.error();
        EXPECT_EQ(gif->frameCount(), c.frames);
        // Each frame fills the whole 8 x 8 canvas in its own colour, so pixel (7, 7) shows which
        // frame was composed last.
        EXPECT_EQ(gif->ComposeFrame(c.frames - 1).at(7, 7), kColours[c.frames - 1]);
    }
}

TEST(GifAnimation, RefusesFramesAboveThePixelLimit) {
    const auto bytes = MakeGif(64, 64, {Solid({0, 0, 64, 64}, 1)});
    gfx::codec::DecodeOptions options;
    // The 64 x 64 frame has 4096 pixels, more than 64 * 63 = 4032, so the open must fail and name
    // the limit.
    options.maxPixels = 64 * 63;
    auto gif = GifAnimation::Open(bytes, options);
    ASSERT_FALSE(gif.ok());
    EXPECT_THAT(gif.error(), testing::HasSubstr("more than the 4032 allowed"));
}

}  // namespace
