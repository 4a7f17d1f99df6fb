/*
 * Checks where the exit banner goes, how it is composed and when it appears. BannerPlacement
 * centres the picture, and ComposeExitBanner shows a black outline and white only through
 * transparent pixels. CloseImageRect scales the close image's corner box by its second argument,
 * and ShouldShowExitBanner decides from the run's inputs.
 */
#include "show/exit_banner.h"

#include <gtest/gtest.h>

namespace {

// left = (sw - w) / 2 with C++ truncation and right = left + w. So (1024 - 401) / 2 = 311 and 311
// + 401 = 712, which puts the odd pixel on the right. For a picture too large, (1024 - 1101) / 2 =
// -38.
TEST(ExitBanner, CentredAtThePicturesOwnSize) {
    const struct {
        int sw, sh, w, h;
        gfx::Rect at;
    } rows[] = {
        {1024, 768, 400, 300, {312, 234, 712, 534}},
        {1024, 768, 401, 301, {311, 233, 712, 534}},     // odd leftovers go right and down
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},
        {1024, 768, 1101, 801, {-38, -16, 1063, 785}},   // larger than the screen: truncated toward zero
        {1920, 1080, 1, 1, {959, 539, 960, 540}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(show::BannerPlacement(r.sw, r.sh, r.w, r.h), r.at) << r.w << "x" << r.h << " on " << r.sw;
}

TEST(ExitBanner, OutlineAndWhiteShowOnlyBehindTransparentParts) {
    constexpr gfx::Pixel kRed = gfx::MakePixel(255, 200, 0, 0);
    gfx::Bitmap32 picture(5, 4, kRed);
    picture.data()[0] = 0;                                   // transparent corner: the outline
    picture.data()[1 * 5 + 2] = 0;                           // transparent inside: white
    picture.data()[2 * 5 + 2] = gfx::MakePixel(128, 0, 0, 0);  // half black over white
    const gfx::Bitmap32 banner = show::ComposeExitBanner(picture);
    ASSERT_EQ(banner.width(), 5);
    ASSERT_EQ(banner.height(), 4);
    EXPECT_EQ(banner.data()[0], gfx::kOpaqueBlack);
    EXPECT_EQ(banner.data()[1 * 5 + 2], gfx::MakePixel(255, 255, 255, 255));
    // The picture is blended over white by its alpha: black at alpha 128 leaves 255 - 128 = 127 in
    // each channel, and the result is opaque.
    EXPECT_EQ(banner.data()[2 * 5 + 2], gfx::MakePixel(255, 127, 127, 127));
    EXPECT_EQ(banner.data()[4], kRed);          // opaque picture pixels cover the outline
    EXPECT_EQ(banner.data()[3 * 5 + 4], kRed);
}

TEST(ExitBanner, CloseImageSitsInTheTopRightCorner) {
    // At 96 the box is 21 pixels square, 8 from the top and 9 from the right. All three scale
    // linearly, doubling at 192.
    EXPECT_EQ(show::CloseImageRect(400, 96), (gfx::Rect{370, 8, 391, 29}));
    EXPECT_EQ(show::CloseImageRect(400, 192), (gfx::Rect{340, 16, 382, 58}));
    EXPECT_EQ(show::CloseImageRect(400, 144), (gfx::Rect{354, 12, 386, 44}));  // 31.5 and 13.5 round up
    EXPECT_EQ(show::CloseImageRect(400, 0), show::CloseImageRect(400, 96));
}

// Starts from inputs that show the banner, then changes one field per check. Each change alone
// must suppress the banner, including a negative stored size.
TEST(ExitBanner, ShownOnceAtTheEndOfAFullScreenRun) {
    show::ExitBannerInputs shown;
    shown.mainSaver = true;
    shown.storedSize = 1234;
    EXPECT_TRUE(show::ShouldShowExitBanner(shown));

    // Copies the base inputs so each change is tested on its own.
    auto with = [&](auto change) {
        show::ExitBannerInputs in = shown;
        change(in);
        return show::ShouldShowExitBanner(in);
    };
    EXPECT_FALSE(with([](auto& in) { in.alreadyCreated = true; }));  // a deferred close comes back here
    EXPECT_FALSE(with([](auto& in) { in.mainSaver = false; }));      // the configuration box
    EXPECT_FALSE(with([](auto& in) { in.preview = true; }));
    EXPECT_FALSE(with([](auto& in) { in.storedSize = 0; }));         // no banner in the package
    EXPECT_FALSE(with([](auto& in) { in.storedSize = -1; }));
    EXPECT_FALSE(with([](auto& in) { in.transitionRunning = true; }));
}

}  // namespace
