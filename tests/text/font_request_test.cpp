#include <gtest/gtest.h>

#include "gfx/text/text_renderer.h"

namespace text {
namespace {

TEST(FontRequest, PixelSizeFollowsWindowsPointConversion) {
    struct Case {
        int points, dpi, pixels;
    };
    const Case cases[] = {
        {10, 96, 13},   // 13.33
        {20, 96, 27},   // 26.67: twice the points is not always twice the pixels
        {9, 96, 12},    // 12 exactly
        {12, 96, 16},
        {15, 96, 20},
        {7, 96, 9},     // 9.33
        {10, 144, 20},
        {-10, 96, 13},  // taken by magnitude
        {0, 96, 1},     // never below a pixel
        {10, 0, 13},    // no resolution given: the standard 96
    };
    for (const auto& c : cases) {
        FontRequest font;
        font.points = c.points;
        font.dpi = c.dpi;
        EXPECT_EQ(font.PixelSize(), c.pixels) << c.points << " pt at " << c.dpi << " dpi";
    }
}

TEST(FontRequest, EmptyNameMeansVerdana) {
    FontRequest font;
    EXPECT_EQ(font.EffectiveName(), "Verdana");
    font.name = "Arial";
    EXPECT_EQ(font.EffectiveName(), "Arial");
}

}  // namespace
}  // namespace text
