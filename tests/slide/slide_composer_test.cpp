#include "gfx/slide/slide_composer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/package/writer.h"
#include "gfx/compose/gradient.h"

namespace {

// A 24-bit BMP file of one colour per half: left `a`, right `b` (0xRRGGBB).
std::vector<uint8_t> BmpFile(int w, int h, uint32_t a, uint32_t b) {
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> f(54 + size_t(stride) * size_t(h));
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, uint32_t(f.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = x < w / 2 ? a : b;
            uint8_t* p = &f[54 + size_t(y) * size_t(stride) + size_t(x) * 3];
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        }
    return f;
}

package::ContentItem Item(std::vector<uint8_t> bytes, const char* ext, int sizeMode = -1) {
    package::ContentItem item;
    item.info.Ext = ext;
    item.info.SizeMode = sizeMode;
    item.data = package::StoreBytes(std::move(bytes), package::Storage::Smaller);
    return item;
}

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
    compose::PaintGradient(expected, compose::GradientKindForStyle(2), compose::ToArgb(0x000080), expected.bounds(),
                           compose::ToArgb(0x800000));
    EXPECT_TRUE(composer.background() == expected);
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
    EXPECT_EQ(own->composed.placement, (gfx::Rect{22, 19, 42, 29}));
    const gfx::Bitmap32& frame = own->composed.frame;
    EXPECT_EQ(frame.at(23, 20), 0xFFFF0000u);
    EXPECT_EQ(frame.at(40, 27), 0xFF00FF00u);
    EXPECT_EQ(frame.at(0, 0), composer.background().at(0, 0));  // outside the picture: background
    EXPECT_EQ(frame.at(63, 47), composer.background().at(63, 47));

    const std::optional<slide::ItemFrame> stretched = composer.ComposeItem(1);
    ASSERT_TRUE(stretched);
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
    for (int index : {-1, 0, 1, 2, 4, 99}) EXPECT_FALSE(composer.ComposeItem(index)) << index;
    EXPECT_TRUE(composer.ComposeItem(3));
}

TEST(SlideComposer, RenewedBackgroundChangesBetweenItemsOnlyWhenAsked) {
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
    c.background = package::StoreBytes(std::vector<uint8_t>(100, 7), package::Storage::Compressed);
    c.trailer.BackgroundExt = ".jpg";
    Fixture f(c);
    common::SeededRandom random(1);
    EXPECT_THROW(slide::SlideComposer(f.package, *f.source, 32, 32, {}, random), package::PackageError);
}

TEST(SlideComposer, LogoIsStampedOnEveryFrame) {
    package::PackageContent c = Content();
    c.logo = package::StoreBytes(BmpFile(6, 4, 0xFFFF00, 0xFFFF00), package::Storage::Compressed);
    c.trailer.LogoExt = ".bmp";
    c.trailer.LogoPosition = compose::kTopLeft;
    c.trailer.LogoMarginX = 2;
    c.trailer.LogoMarginY = 3;
    c.items.push_back(Item(BmpFile(2, 2, 0, 0), ".bmp"));
    Fixture f(c);
    common::SeededRandom random(1);
    slide::SlideComposer composer(f.package, *f.source, 40, 30, {}, random);
    const std::optional<slide::ItemFrame> item = composer.ComposeItem(0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->composed.frame.at(2, 3), 0xFFFFFF00u);
    EXPECT_EQ(item->composed.frame.at(7, 6), 0xFFFFFF00u);
    EXPECT_EQ(item->composed.frame.at(8, 6), composer.background().at(8, 6));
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

        const gfx::Bitmap32 backdrop = composer.ComposeVideoBackdrop();
        EXPECT_EQ(composer.background() == first, !renew) << renew;
        ASSERT_EQ(backdrop.width(), 40);
        ASSERT_EQ(backdrop.height(), 30);
        gfx::Bitmap32 expected = composer.background();
        for (int y = 3; y < 7; ++y)
            for (int x = 2; x < 8; ++x) expected.at(x, y) = 0xFFFFFF00u;
        EXPECT_TRUE(backdrop == expected) << renew;
    }
}

}  // namespace
