/*
 * Exercises SlideComposer on packages built in memory. Helpers make real BMP, JPEG and GIF bytes,
 * Item wraps them as package content, and Fixture writes a package to bytes and reads it back
 * through a MemorySource, so the composer sees what a file would hold. Each test builds a composer
 * for one or more screen sizes with a seeded random source, then compares its background, its item
 * frames and its video backdrops against exact pixels or against a reference composer run on one
 * screen alone.
 */
#include "gfx/slide/slide_composer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "common/package/writer.h"
#include "gfx/compose/gradient.h"
#include "gfx/compose/mask.h"
#include "gfx/compose/placement.h"

namespace {

// A 24-bit BMP file of one colour per half: left `a`, right `b` (0xRRGGBB).
std::vector<uint8_t> BmpFile(int w, int h, uint32_t a, uint32_t b) {
    // Rows are padded to a multiple of four bytes: width 20 needs 60 bytes and is already aligned,
    // while width 2 needs 6 bytes and is padded to 8.
    const int stride = (w * 3 + 3) / 4 * 4;
    // The file and info headers take 54 bytes before the pixels.
    std::vector<uint8_t> f(54 + size_t(stride) * size_t(h));
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    f[0] = 'B';
    f[1] = 'M';
    // The header fields are written in host byte order: file size, pixel offset 54 and info header
    // size 40.
    put32(2, uint32_t(f.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    // A positive height stores rows bottom-up; since the colours split left from right, the row
    // order does not change the picture.
    put32(22, uint32_t(h));
    // One plane and 24 bits per pixel, with the remaining header fields left at zero.
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Columns below w / 2 take a and the rest take b, so for w = 20 these are columns 0..9
            // and 10..19.
            const uint32_t c = x < w / 2 ? a : b;
            uint8_t* p = &f[54 + size_t(y) * size_t(stride) + size_t(x) * 3];
            // Bytes are stored blue, green, red, so the low byte of 0xRRGGBB goes first.
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        }
    return f;
}

// A grey-level JPEG of w x h with a diagonal ramp.
std::vector<uint8_t> JpegFile(int w, int h) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and fills in buffer and size when compression finishes;
    // the buffer is released with free once it has been copied.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 1;
    // jpeg_set_defaults comes after the colour space is set, because it reads the colour space.
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        // The grey value x + y wraps every 256 steps along the diagonal.
        for (int x = 0; x < w; ++x) row[size_t(x)] = JSAMPLE((x + y) % 256);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the compressor is destroyed and the buffer freed, so the
    // result owns its memory.
    std::vector<uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

// An 8 x 8 GIF whose only frame covers the top-left 4 x 4: red on its left half, palette index 1
// (blue) on its right half, which is the transparent colour when `transparent`.
std::vector<uint8_t> QuarterGif(bool transparent) {
    std::vector<uint8_t> out;
    // giflib hands each chunk to this callback with UserData set to the &out given to EGifOpen, so
    // the chunks are appended to out.
    auto write = [](GifFileType* gif, const GifByteType* bytes, int n) {
        auto* sink = static_cast<std::vector<uint8_t>*>(gif->UserData);
        sink->insert(sink->end(), bytes, bytes + n);
        return n;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    // GIF89a is needed for the graphics control extension that marks the transparent index.
    EGifSetGifVersion(gif, true);
    // The logical screen is 8 x 8 with colour resolution 8, background index 0 and the two-colour
    // global palette.
    EGifPutScreenDesc(gif, 8, 8, 8, 0, map);
    if (transparent) {
        // The fields are disposal, user input flag, delay and transparent index 1, so the blue
        // pixels are see-through.
        const GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, 1};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    // The frame is 4 x 4 at (0, 0), not interlaced, with no local palette, so the global palette
    // applies.
    EGifPutImageDesc(gif, 0, 0, 4, 4, false, nullptr);
    for (int y = 0; y < 4; ++y) {
        // Columns 0..1 use index 0 (red) and columns 2..3 use index 1 (blue).
        GifPixelType line[4] = {0, 0, 1, 1};
        EGifPutLine(gif, line, 4);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

package::ContentItem Item(std::vector<uint8_t> bytes, const char* ext, int sizeMode = -1) {
    package::ContentItem item;
    item.info.Ext = ext;
    // The default of -1 leaves placement to the trailer's Stretch, as SizeModeOf does.
    item.info.SizeMode = sizeMode;
    item.data = package::StoreBytes(std::move(bytes), package::Storage::Smaller);
    return item;
}

// Writes the content to package bytes and reads them back, so every test goes through both the
// writer and the reader; the bytes and the source stay members alongside the package that was read
// from them.
struct Fixture {
    std::vector<uint8_t> file;
    std::unique_ptr<package::MemorySource> source;
    package::Package package;

    explicit Fixture(package::PackageContent content) {
        file = package::BuildPackageBytes(content, std::vector<uint8_t>(64, 0x90));
        source = std::make_unique<package::MemorySource>(file);
        package = package::ReadPackage(*source);
    }
};

package::PackageContent Content() {
    package::PackageContent c;
    c.strings.Title = "Slides";
    // Items without a size mode of their own are placed at their own size, centred, which the
    // expected placements below rely on.
    c.trailer.Stretch = compose::kSizeOwnCentred;
    c.trailer.BackColor1 = 0x000080;  // red 0x80
    c.trailer.BackColor2 = 0x800000;  // blue 0x80
    c.trailer.GradientStyle = 2;      // horizontal
    c.trailer.LogoTransparentColor = int32_t(compose::kNoColor);
    return c;
}

TEST(SlideComposer, FirstBackgroundIsThePackageGradient) {
    Fixture f(Content());
    common::SeededRandom random(1);
    slide::SlideComposer composer(f.package, *f.source, 64, 48, {}, random);
    gfx::Bitmap32 expected(64, 48);
    // The expected background is painted separately with the same gradient kind, colours and
    // bounds, so the composer's first background must match it pixel for pixel.
    compose::PaintGradient(expected, compose::GradientKindForStyle(2), compose::ToArgb(0x000080), expected.bounds(),
                           compose::ToArgb(0x800000));
    EXPECT_TRUE(composer.background() == expected);
    // The window colour is the trailer's first colour as given, 0x000080, not the ARGB value.
    EXPECT_EQ(composer.windowColour(), 0x000080u);
}

TEST(SlideComposer, PictureItemIsComposedOnTheBackgroundAtItsPlace) {
    package::PackageContent c = Content();
    c.items.push_back(Item(BmpFile(20, 10, 0xFF0000, 0x00FF00), ".bmp"));
    c.items.push_back(Item(BmpFile(20, 10, 0x0000FF, 0xFFFFFF), ".BMP", compose::kSizeStretch));
    Fixture f(c);
    common::SeededRandom random(1);
    slide::SlideComposer composer(f.package, *f.source, 64, 48, {}, random);

    const std::optional<slide::ItemFrame> own = composer.ComposeItem(0);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->isGif);
    // The 20 x 10 picture at its own size on 64 x 48 sits at left (64 - 20) / 2 = 22 and top (48 -
    // 10) / 2 = 19, so it spans 22, 19 to 42, 29.
    EXPECT_EQ(own->composed.placement, (gfx::Rect{22, 19, 42, 29}));
    const gfx::Bitmap32& frame = own->composed.frame;
    // x 23 is picture column 1 in the red left half and x 40 is column 18 in the green right half.
    EXPECT_EQ(frame.at(23, 20), 0xFFFF0000u);
    EXPECT_EQ(frame.at(40, 27), 0xFF00FF00u);
    EXPECT_EQ(frame.at(0, 0), composer.background().at(0, 0));  // outside the picture: background
    EXPECT_EQ(frame.at(63, 47), composer.background().at(63, 47));

    const std::optional<slide::ItemFrame> stretched = composer.ComposeItem(1);
    ASSERT_TRUE(stretched);
    // Item 1's own stretch mode overrides the trailer's and fills the whole window.
    EXPECT_EQ(stretched->composed.placement, (gfx::Rect{0, 0, 64, 48}));
    EXPECT_EQ(stretched->composed.frame.at(2, 2), 0xFF0000FFu);
    EXPECT_EQ(stretched->composed.frame.at(61, 45), 0xFFFFFFFFu);
}

TEST(SlideComposer, ItemsWithoutAPictureGiveNoFrame) {
    package::PackageContent c = Content();
    c.items.push_back(Item({'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}, ".bmp"));  // damaged
    c.items.push_back(Item(std::vector<uint8_t>(300, 0x42), ".jpg"));      // not a picture at all
    c.items.push_back(Item(BmpFile(4, 4, 0, 0), ".avi"));                  // a video plays elsewhere
    c.items.push_back(Item(BmpFile(4, 4, 0xFF, 0xFF), ".png"));            // renamed: still shows
    Fixture f(c);
    common::SeededRandom random(1);
    slide::SlideComposer composer(f.package, *f.source, 32, 32, {}, random);
    // -1 and 99 are out of range, 0 and 1 do not decode, 2 is a video and 4 is one past the last
    // item; none of these gives a frame.
    for (int index : {-1, 0, 1, 2, 4, 99}) EXPECT_FALSE(composer.ComposeItem(index)) << index;
    // Decoding goes by the bytes, not the extension.
    EXPECT_TRUE(composer.ComposeItem(3));
}

TEST(SlideComposer, RenewedBackgroundChangesBetweenItemsOnlyWhenAsked) {
    // With random colours on, composing an item draws a new background only when RenewBackground
    // is set; comparing with the background taken before the item shows whether it changed.
    for (bool renew : {false, true}) {
        package::PackageContent c = Content();
        c.trailer.RenewBackground = renew;
        c.trailer.RandomColors = 1;
        c.items.push_back(Item(BmpFile(2, 2, 0, 0), ".bmp"));
        Fixture f(c);
        common::SeededRandom random(5);
        slide::SlideComposer composer(f.package, *f.source, 40, 30, {}, random);
        const gfx::Bitmap32 first = composer.background();
        ASSERT_TRUE(composer.ComposeItem(0));
        EXPECT_EQ(composer.background() == first, !renew) << renew;
    }
}

TEST(SlideComposer, BackgroundPictureThatDoesNotDecodeStopsTheRun) {
    package::PackageContent c = Content();
    // 100 bytes of 7 with a .jpg extension cannot decode, and a bad background makes the
    // constructor throw rather than carry on with a note as it does for a bad logo or mask.
    c.background = package::StoreBytes(std::vector<uint8_t>(100, 7), package::Storage::Compressed);
    c.trailer.BackgroundExt = ".jpg";
    Fixture f(c);
    common::SeededRandom random(1);
    EXPECT_THROW(slide::SlideComposer(f.package, *f.source, 32, 32, {}, random), package::PackageError);
}

TEST(SlideComposer, BackgroundAndLogoCountOnlyWithTheirSections) {
    // The sections' stored sizes say whether they exist; an unpacked size alone means nothing.
    Fixture f(Content());
    // Only the unpacked sizes and extensions are set on the package that was read; the stored
    // sizes stay 0 because Content wrote neither section.
    f.package.Trailer.BackgroundSize = 5000;
    f.package.Trailer.BackgroundExt = ".bmp";
    f.package.Trailer.LogoSize = 300;
    f.package.Trailer.LogoExt = ".bmp";
    ASSERT_EQ(f.package.Trailer.BackgroundStoredSize, 0);
    ASSERT_EQ(f.package.Trailer.LogoStoredSize, 0);
    common::SeededRandom random(1);
    std::optional<slide::SlideComposer> composer;
    ASSERT_NO_THROW(composer.emplace(f.package, *f.source, 32, 32, slide::Platform{}, random));
    // The streamed note is built only when the check fails, when notes is not empty, so index 0 is
    // then in range.
    EXPECT_TRUE(composer->notes().empty()) << composer->notes()[0];

    Fixture plain(Content());
    common::SeededRandom same(1);
    // A composer over the same content and seed gives the background that the stray sizes must
    // leave unchanged.
    slide::SlideComposer reference(plain.package, *plain.source, 32, 32, {}, same);
    EXPECT_TRUE(composer->background() == reference.background());
}

TEST(SlideComposer, LogoIsStampedOnEveryFrame) {
    package::PackageContent c = Content();
    c.logo = package::StoreBytes(BmpFile(6, 4, 0xFFFF00, 0xFFFF00), package::Storage::Compressed);
    c.trailer.LogoExt = ".bmp";
    // At top-left with margins 2 and 3, the 6 x 4 logo covers x 2..7 and y 3..6.
    c.trailer.LogoPosition = compose::kTopLeft;
    c.trailer.LogoMarginX = 2;
    c.trailer.LogoMarginY = 3;
    c.items.push_back(Item(BmpFile(2, 2, 0, 0), ".bmp"));
    Fixture f(c);
    common::SeededRandom random(1);
    slide::SlideComposer composer(f.package, *f.source, 40, 30, {}, random);
    const std::optional<slide::ItemFrame> item = composer.ComposeItem(0);
    ASSERT_TRUE(item);
    // (2, 3) and (7, 6) are the logo's first and last pixels; (8, 6), just to their right, shows
    // the background.
    EXPECT_EQ(item->composed.frame.at(2, 3), 0xFFFFFF00u);
    EXPECT_EQ(item->composed.frame.at(7, 6), 0xFFFFFF00u);
    EXPECT_EQ(item->composed.frame.at(8, 6), composer.background().at(8, 6));
}

TEST(SlideComposer, PhotoShrunkWhileDecodingIsPlacedByItsOwnSize) {
    // 203 x 131 decodes at 1/8 (26 x 17) for these windows; rounding that size would move the
    // picture by a pixel.
    const struct {
        int mode, width, height;
    } rows[] = {{compose::kSizeFit, 40, 13}, {compose::kSizeFitBigCentred, 40, 12}, {compose::kSizeFitBigCentred, 41, 14}};
    for (const auto& row : rows) {
        package::PackageContent c = Content();
        c.items.push_back(Item(JpegFile(203, 131), ".jpg", row.mode));
        Fixture f(c);
        common::SeededRandom random(1);
        slide::SlideComposer composer(f.package, *f.source, row.width, row.height, {}, random);
        const std::optional<slide::ItemFrame> item = composer.ComposeItem(0);
        ASSERT_TRUE(item) << row.mode;
        // A separate random source keeps any draws by PlacePicture away from the composer's
        // source.
        common::SeededRandom unused(1);
        const gfx::Rect own = compose::PlacePicture(row.mode, row.width, row.height, 203, 131, unused);
        // Makes sure each row is one where the two sizes give different rectangles, so the
        // placement check can tell which size was used.
        ASSERT_NE(own, compose::PlacePicture(row.mode, row.width, row.height, 26, 17, unused)) << row.width;
        EXPECT_EQ(item->composed.placement, own) << row.mode << " " << row.width << "x" << row.height;
    }
}

TEST(SlideComposer, GifFirstFrameIsSeeThroughOnlyWhereTheGifIsTransparent) {
    package::PackageContent c = Content();
    c.items.push_back(Item(QuarterGif(false), ".gif"));
    c.items.push_back(Item(QuarterGif(true), ".GIF"));
    c.items.push_back(Item(BmpFile(8, 8, 0x00FF00, 0x00FF00), ".gif"));  // not a GIF inside
    Fixture f(c);
    common::SeededRandom random(1);
    slide::SlideComposer composer(f.package, *f.source, 40, 30, {}, random);
    const gfx::Bitmap32& background = composer.background();

    // Own size, centred: (16, 11, 24, 19); the frame covers (16, 11, 20, 15).
    const std::optional<slide::ItemFrame> opaque = composer.ComposeItem(0);
    ASSERT_TRUE(opaque);
    EXPECT_TRUE(opaque->isGif);
    // (16, 11) is the frame's first red pixel and (19, 11) lies in its blue right half.
    EXPECT_EQ(opaque->composed.frame.at(16, 11), 0xFFFF0000u);
    EXPECT_EQ(opaque->composed.frame.at(19, 11), 0xFF0000FFu);
    EXPECT_EQ(opaque->composed.frame.at(22, 17), 0xFF000000u);  // not drawn by the frame, not see-through
    // The GIF's backdrop is the plain background.
    EXPECT_TRUE(opaque->gifBackdrop == background);

    const std::optional<slide::ItemFrame> clear = composer.ComposeItem(1);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->composed.frame.at(16, 11), 0xFFFF0000u);
    // With index 1 transparent, both the blue pixels and the area outside the 4 x 4 frame show the
    // background.
    EXPECT_EQ(clear->composed.frame.at(19, 11), background.at(19, 11));
    EXPECT_EQ(clear->composed.frame.at(22, 17), background.at(22, 17));

    const std::optional<slide::ItemFrame> still = composer.ComposeItem(2);
    ASSERT_TRUE(still);
    // The content decides GIF handling: a BMP under .gif is composed as a still picture, and its
    // green covers (20, 15) inside its 8 x 8 at (16, 11).
    EXPECT_FALSE(still->isGif);
    EXPECT_EQ(still->composed.frame.at(20, 15), 0xFF00FF00u);
}

TEST(SlideComposer, LogoAndMaskThatDoNotComeOutAreLeftOutWithANote) {
    package::PackageContent c = Content();
    c.logo = package::StoreBytes(std::vector<uint8_t>(40, 3), package::Storage::Compressed);
    // 40 bytes of 3 with a .png extension do not decode as a logo.
    c.trailer.LogoExt = ".png";
    package::ContentMask mask;
    mask.info.Kind = compose::kMaskBmp;
    mask.data = package::StoreBytes(BmpFile(4, 4, 0xFFFFFF, 0xFFFFFF), package::Storage::Compressed);
    mask.data.size += 100;  // the stream inflates short
    c.masks.push_back(mask);
    c.items.push_back(Item(BmpFile(10, 10, 0xFF0000, 0x00FF00), ".bmp"));
    // Item 0 uses mask 0, so the mask's failure is noted with that item and not with the composer.
    c.items.back().info.MaskIndex = 0;
    Fixture f(c);
    common::SeededRandom random(1);
    slide::SlideComposer composer(f.package, *f.source, 40, 30, {}, random);
    // The logo's failure is reported in the composer's notes when it is built.
    ASSERT_EQ(composer.notes().size(), 1u);
    EXPECT_NE(composer.notes()[0].find("the logo (.png) does not decode"), std::string::npos) << composer.notes()[0];

    // Compose returns the frame together with the item's notes and failure text, where ComposeItem
    // gives only the optional frame.
    const slide::ItemOutcome item = composer.Compose(0);
    ASSERT_TRUE(item.frame) << item.failure;
    ASSERT_EQ(item.notes.size(), 1u);
    EXPECT_NE(item.notes[0].find("mask 0 comes out with"), std::string::npos) << item.notes[0];
    // Without its mask the picture is hidden; without the logo nothing else is drawn.
    EXPECT_TRUE(item.frame->composed.frame == composer.background());
}

TEST(SlideComposer, VideoBackdropIsTheRenewedBackgroundWithTheLogo) {
    for (bool renew : {false, true}) {
        package::PackageContent c = Content();
        c.trailer.RenewBackground = renew;
        c.trailer.RandomColors = 1;
        c.logo = package::StoreBytes(BmpFile(6, 4, 0xFFFF00, 0xFFFF00), package::Storage::Compressed);
        c.trailer.LogoExt = ".bmp";
        c.trailer.LogoPosition = compose::kTopLeft;
        c.trailer.LogoMarginX = 2;
        c.trailer.LogoMarginY = 3;
        c.items.push_back(Item(BmpFile(4, 4, 0, 0), ".avi"));
        Fixture f(c);
        common::SeededRandom random(5);
        slide::SlideComposer composer(f.package, *f.source, 40, 30, {}, random);
        const gfx::Bitmap32 first = composer.background();

        // Backdrops come one per screen, and with one screen index 0 is the only one.
        const gfx::Bitmap32 backdrop = composer.ComposeVideoBackdrops().at(0);
        // Making the backdrops renews the background in the same way composing an item does.
        EXPECT_EQ(composer.background() == first, !renew) << renew;
        ASSERT_EQ(backdrop.width(), 40);
        ASSERT_EQ(backdrop.height(), 30);
        // The expected backdrop is the current background with the yellow 6 x 4 logo painted by
        // hand at x 2..7, y 3..6.
        gfx::Bitmap32 expected = composer.background();
        for (int y = 3; y < 7; ++y)
            for (int x = 2; x < 8; ++x) expected.at(x, y) = 0xFFFFFF00u;
        EXPECT_TRUE(backdrop == expected) << renew;
    }
}

}  // namespace

// A package whose frames depend on the screen's size everywhere: random colours (drawn once per
// run), a vertical gradient, a logo at the bottom-right corner and a 40 x 30 picture per size mode.
package::PackageContent ScreenSizedContent() {
    package::PackageContent c = Content();
    c.trailer.RandomColors = 1;
    c.trailer.GradientStyle = 1;
    c.logo = package::StoreBytes(BmpFile(6, 4, 0xFFFF00, 0x00FFFF), package::Storage::Compressed);
    c.trailer.LogoExt = ".bmp";
    // Bottom-right with margins 3 and 2 places the logo from each screen's own corner.
    c.trailer.LogoPosition = compose::kBottomRight;
    c.trailer.LogoMarginX = 3;
    c.trailer.LogoMarginY = 2;
    // One 40 x 30 picture per size mode, in this order, as items 0..3.
    for (int mode : {compose::kSizeFit, compose::kSizeStretch, compose::kSizeOwnCentred, compose::kSizeFitBigCentred})
        c.items.push_back(Item(BmpFile(40, 30, 0xC02020, 0x20C020), ".bmp", mode));
    return c;
}

TEST(SlideComposer, EachScreenGetsTheFrameOfItsOwnSize) {
    struct Size {
        int width, height;
    };
    // Landscape, twice that size, portrait, and a screen narrower than the 40-pixel picture.
    const Size screens[] = {{192, 108}, {384, 216}, {100, 150}, {32, 48}};
    // Items 0..3: fit, stretch, own size centred, fit only when too big; one row per screen.
    const gfx::Rect expected[4][4] = {
        {{24, 0, 168, 108}, {0, 0, 192, 108}, {76, 39, 116, 69}, {76, 39, 116, 69}},
        {{48, 0, 336, 216}, {0, 0, 384, 216}, {172, 93, 212, 123}, {172, 93, 212, 123}},
        {{0, 38, 100, 112}, {0, 0, 100, 150}, {30, 60, 70, 90}, {30, 60, 70, 90}},
        {{0, 12, 32, 36}, {0, 0, 32, 48}, {-4, 9, 36, 39}, {0, 12, 32, 36}},
    };
    // On 192 x 108, fit scales 40 x 30 by 108 / 30 = 3.6 to 144 x 108 at left (192 - 144) / 2 =
    // 24, and own size centres at (76, 39); on 32 x 48, own size starts at x = -4, past the left
    // edge, while fit-when-too-big shrinks it to 32 x 24 at top (48 - 24) / 2 = 12.
    Fixture f(ScreenSizedContent());
    common::SeededRandom random(7);
    slide::SlideComposer composer(f.package, *f.source, screens[0].width, screens[0].height, {}, random);
    // The constructor makes screen 0, so AddScreen returns 1, 2 and 3 in turn.
    for (size_t s = 1; s < std::size(screens); ++s)
        EXPECT_EQ(composer.AddScreen({screens[s].width, screens[s].height, 96, nullptr}), int(s));
    ASSERT_EQ(composer.screens(), int(std::size(screens)));

    for (size_t s = 0; s < std::size(screens); ++s) {
        // The same run on that screen alone: the colours drawn by the first paint are the same.
        Fixture alone(ScreenSizedContent());
        common::SeededRandom aloneRandom(7);
        // A fresh package with the same seed 7 on this screen alone; equal backgrounds mean the
        // shared composer uses the same colours on every screen.
        slide::SlideComposer reference(alone.package, *alone.source, screens[s].width, screens[s].height, {},
                                       aloneRandom);
        EXPECT_TRUE(composer.background(int(s)) == reference.background()) << s;
        for (int item = 0; item < 4; ++item) {
            // The second argument picks the screen; each frame has that screen's size and matches
            // the lone run pixel for pixel.
            const std::optional<slide::ItemFrame> frame = composer.ComposeItem(item, int(s));
            const std::optional<slide::ItemFrame> own = reference.ComposeItem(item);
            ASSERT_TRUE(frame && own) << s << " " << item;
            EXPECT_EQ(frame->composed.placement, expected[s][size_t(item)]) << s << " " << item;
            EXPECT_EQ(frame->composed.frame.width(), screens[s].width);
            EXPECT_EQ(frame->composed.frame.height(), screens[s].height);
            EXPECT_TRUE(frame->composed.frame == own->composed.frame) << "screen " << s << " item " << item;
        }
    }
}

TEST(SlideComposer, ReplacedScreensGetTheFramesOfTheirOwnSize) {
    // The monitors changed under a running show: the primary now 100 x 150, the second gone, a
    // third of the old primary's size. Frames are those of a run on that screen alone.
    const int before[2][2] = {{192, 108}, {384, 216}};
    const int after[2][2] = {{100, 150}, {192, 108}};
    Fixture f(ScreenSizedContent());
    common::SeededRandom random(7);
    slide::SlideComposer composer(f.package, *f.source, before[0][0], before[0][1], {}, random);
    composer.AddScreen({before[1][0], before[1][1], 96, nullptr});
    // A frame is composed on the old second screen first, so the replacement comes after the
    // composer has worked on it.
    ASSERT_TRUE(composer.ComposeItem(0, 1));
    // The list replaces all screens, primary first, instead of adding to them, leaving two
    // screens.
    composer.ReplaceScreens({{after[0][0], after[0][1], 96, nullptr}, {after[1][0], after[1][1], 96, nullptr}});
    ASSERT_EQ(composer.screens(), 2);
    for (int s = 0; s < 2; ++s) {
        Fixture alone(ScreenSizedContent());
        common::SeededRandom aloneRandom(7);
        slide::SlideComposer reference(alone.package, *alone.source, after[s][0], after[s][1], {}, aloneRandom);
        EXPECT_TRUE(composer.background(s) == reference.background()) << s;
        for (int item = 0; item < 4; ++item) {
            const std::optional<slide::ItemFrame> frame = composer.ComposeItem(item, s);
            const std::optional<slide::ItemFrame> own = reference.ComposeItem(item);
            ASSERT_TRUE(frame && own) << s << " " << item;
            EXPECT_EQ(frame->composed.frame.width(), after[s][0]);
            EXPECT_TRUE(frame->composed.frame == own->composed.frame) << "screen " << s << " item " << item;
        }
    }
    // A list with no screens is refused, so this call cannot leave the composer without a screen.
    EXPECT_THROW(composer.ReplaceScreens({}), std::invalid_argument);
}

TEST(SlideComposer, VideoBackdropsCoverEveryScreenWithOneDrawOfColours) {
    const int sizes[2][2] = {{60, 40}, {90, 20}};
    for (bool renew : {false, true}) {
        package::PackageContent c = ScreenSizedContent();
        c.trailer.RenewBackground = renew;
        Fixture f(c);
        // The composer and every reference use seed 11.
        common::SeededRandom random(11);
        slide::SlideComposer composer(f.package, *f.source, sizes[0][0], sizes[0][1], {}, random);
        composer.AddScreen({sizes[1][0], sizes[1][1], 96, nullptr});
        // One backdrop per screen, in screen order.
        const std::vector<gfx::Bitmap32> backdrops = composer.ComposeVideoBackdrops();
        ASSERT_EQ(backdrops.size(), 2u);
        // Each is what a run on that screen alone shows: one draw of renewed colours for both.
        for (size_t s = 0; s < 2; ++s) {
            Fixture alone(c);
            common::SeededRandom aloneRandom(11);
            // If renewing drew again for the second screen, screen 1 would use a second draw and
            // differ from its reference, which draws only once.
            slide::SlideComposer reference(alone.package, *alone.source, sizes[s][0], sizes[s][1], {}, aloneRandom);
            const std::vector<gfx::Bitmap32> own = reference.ComposeVideoBackdrops();
            ASSERT_EQ(own.size(), 1u);
            EXPECT_TRUE(backdrops[s] == own[0]) << renew << " screen " << s;
        }
    }
}
