#include "gfx/compose/placement.h"

#include <gtest/gtest.h>

#include "tests/compose/scripted_random.h"

namespace compose {
namespace {

using testing::ScriptedRandom;

TEST(FitRect, LargestCentredRectangleOfTheContentsAspect) {
    struct Case {
        int A, B, c, d;
        gfx::Rect expected;
    };
    const Case cases[] = {
        {800, 600, 333, 1000, {300, 0, 500, 600}},  // narrower: e = round(199.8) = 200
        {800, 600, 1000, 500, {0, 100, 800, 500}},  // wider: f = 400
        {800, 600, 400, 300, {0, 0, 800, 600}},     // same aspect: the whole area
        {800, 600, 0, 300, {0, 0, 800, 600}},       // any size 0: the whole area
        {0, 600, 400, 300, {0, 0, 0, 600}},
        {5, 10, 2, 1, {0, 4, 5, 6}},                // f = round(2.5) = 2: ties go to even
        {7, 10, 2, 1, {0, 3, 7, 7}},                // f = round(3.5) = 4
        {801, 600, 333, 1000, {300, 0, 500, 600}},  // (801 - 200) div 2 = 300
        {100, 100, 3, 2, {0, 16, 100, 83}},         // f = round(66.67) = 67
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitRect(c.A, c.B, c.c, c.d), c.expected) << c.A << "x" << c.B << " " << c.c << "x" << c.d;
    }
}

TEST(PlacePicture, EveryModeOnAn800x600Frame) {
    struct Case {
        int mode, w, h;
        gfx::Rect expected;
    };
    const Case cases[] = {
        // 400 x 300: smaller than the frame, same aspect.
        {0, 400, 300, {0, 0, 800, 600}},      // enlarged to fit
        {1, 400, 300, {0, 0, 800, 600}},
        {2, 400, 300, {200, 150, 600, 450}},
        {4, 400, 300, {200, 150, 600, 450}},  // fits: own size
        // 1000 x 500: wider than the frame.
        {0, 1000, 500, {0, 100, 800, 500}},
        {1, 1000, 500, {0, 0, 800, 600}},
        {2, 1000, 500, {-100, 50, 900, 550}},  // cropped evenly on both sides
        {4, 1000, 500, {0, 100, 800, 500}},    // too big: FitRect
        // Mode 0 truncates where FitRect rounds: the covered width stays even.
        {0, 333, 1000, {301, 0, 499, 600}},
        {4, 333, 1000, {300, 0, 500, 600}},
    };
    for (const auto& c : cases) {
        ScriptedRandom random;
        EXPECT_EQ(PlacePicture(c.mode, 800, 600, c.w, c.h, random), c.expected) << "mode " << c.mode << " " << c.w << "x" << c.h;
        EXPECT_TRUE(random.asked.empty()) << "mode " << c.mode;
    }
}

TEST(PlacePicture, OwnSizeAtRandomDrawsHorizontalThenVertical) {
    struct Case {
        int w, h;
        std::vector<int> asked;
        gfx::Rect lowest, highest;  // all answers 0, all answers n - 1
    };
    const Case cases[] = {
        {400, 300, {400, 300}, {0, 0, 400, 300}, {399, 299, 799, 599}},
        {800, 600, {0, 0}, {0, 0, 800, 600}, {0, 0, 800, 600}},             // exactly the frame: (0, 0)
        {900, 600, {100, 0}, {0, 0, 900, 600}, {-99, 0, 801, 600}},         // 100 wider: x in -99 .. 0
        {1000, 500, {200, 100}, {0, 0, 1000, 500}, {-199, 99, 801, 599}},   // wider, lower
    };
    for (const auto& c : cases) {
        ScriptedRandom low([](int) { return 0; });
        EXPECT_EQ(PlacePicture(3, 800, 600, c.w, c.h, low), c.lowest) << c.w << "x" << c.h;
        EXPECT_EQ(low.asked, c.asked);
        ScriptedRandom high([](int n) { return n - 1; });
        EXPECT_EQ(PlacePicture(3, 800, 600, c.w, c.h, high), c.highest) << c.w << "x" << c.h;
    }
}

TEST(PlacePicture, FitThenRandomShiftsOnlyAlongTheAxisWithRoom) {
    // Mode 5 with a picture too big, and every mode outside 0..5, fit first; the fitted rectangle
    // keeps its size and moves to left in 0 .. 2 * left - 1 (top likewise).
    for (int mode : {5, 6, -1, 42}) {
        ScriptedRandom wide({37});
        EXPECT_EQ(PlacePicture(mode, 800, 600, 1000, 500, wide), (gfx::Rect{0, 37, 800, 437})) << mode;
        EXPECT_EQ(wide.asked, (std::vector<int>{200})) << mode;

        ScriptedRandom tall(std::vector<int>{0});
        EXPECT_EQ(PlacePicture(mode, 800, 600, 333 * 3, 3000, tall), (gfx::Rect{0, 0, 200, 600})) << mode;
        EXPECT_EQ(tall.asked, (std::vector<int>{600})) << mode;
    }
    // A picture of the frame's aspect fits exactly: no shift and no draw.
    ScriptedRandom exact;
    EXPECT_EQ(PlacePicture(7, 800, 600, 1600, 1200, exact), (gfx::Rect{0, 0, 800, 600}));
    EXPECT_TRUE(exact.asked.empty());
}

TEST(PlacePicture, FitThenRandomAppliesToSmallPicturesOnlyOutsideModeFive) {
    // Mode 5 places a picture that fits at its own size, like mode 3 ...
    ScriptedRandom five({10, 20});
    EXPECT_EQ(PlacePicture(5, 800, 600, 400, 300, five), (gfx::Rect{10, 20, 410, 320}));
    EXPECT_EQ(five.asked, (std::vector<int>{400, 300}));
    // ... an unknown mode enlarges it first.
    ScriptedRandom other({10, 20});
    EXPECT_EQ(PlacePicture(9, 800, 600, 300, 300, other), (gfx::Rect{10, 0, 610, 600}));
    EXPECT_EQ(other.asked, (std::vector<int>{200}));
}

TEST(PlaceOverlay, PositionCodesAndMargins) {
    struct Case {
        OverlayPlace place;
        gfx::Rect expected;
    };
    // A 100 x 50 overlay on 800 x 600.
    const Case cases[] = {
        {{kTopLeft, 10, 20}, {10, 20, 110, 70}},
        {{kTopRight, 10, 20}, {690, 20, 790, 70}},
        {{kTopCentre, 10, 20}, {360, 20, 460, 70}},
        {{kBottomLeft, 10, 20}, {10, 530, 110, 580}},
        {{kBottomRight, 10, 20}, {690, 530, 790, 580}},
        {{kBottomCentre, 10, 20}, {360, 530, 460, 580}},
        {{kCentre, 0, 0}, {350, 275, 450, 325}},
        {{kCentre, 10, 10}, {360, 285, 460, 335}},  // a margin moves a centred overlay right and down
        {{9, 0, 0}, {350, 275, 450, 325}},          // unknown codes centre
        {{-1, 10, 10}, {360, 285, 460, 335}},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaceOverlay(800, 600, 100, 50, c.place), c.expected) << c.place.position;
}

TEST(PlaceOverlay, CentringTruncatesTowardZero) {
    // (801 - 100) div 2 = 350; an overlay wider than the target: (100 - 201) div 2 = -50.
    EXPECT_EQ(PlaceOverlay(801, 600, 100, 50, {kCentre, 0, 0}).left, 350);
    EXPECT_EQ(PlaceOverlay(100, 100, 201, 50, {kCentre, 0, 0}).left, -50);
}

}  // namespace
}  // namespace compose
