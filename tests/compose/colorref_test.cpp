#include "gfx/compose/colorref.h"

#include <gtest/gtest.h>

namespace compose {
namespace {

TEST(ToArgb, SwapsRedAndBlueAndMakesOpaque) {
    struct Case {
        ColorRef value;
        gfx::Pixel argb;
    };
    const Case cases[] = {
        {0x000000FF, 0xFFFF0000},  // red
        {0x0000FF00, 0xFF00FF00},  // green
        {0x00FF0000, 0xFF0000FF},  // blue
        {0x00123456, 0xFF563412},
        {0x00000000, 0xFF000000},  // black is a colour, not "none"
        {kNoColor, 0xFFFFFFFF},    // "no colour" converts to opaque white
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToArgb(c.value), c.argb) << std::hex << c.value;
        EXPECT_EQ(ArgbToColorRef(c.argb), c.value == kNoColor ? 0x00FFFFFFu : c.value) << std::hex << c.value;  // and back
    }
}

TEST(ToArgb, NegativeValuesNameSystemColoursByTheirLowByte) {
    std::vector<int> asked;
    const SystemColorLookup table = [&asked](int index) {
        asked.push_back(index);
        return index == 5 ? MakeColorRef(0x12, 0x34, 0x56) : ColorRef(0);
    };
    EXPECT_EQ(ToArgb(0x80000005u, table), 0xFF123456u);
    EXPECT_EQ(ToArgb(0x80000008u, table), 0xFF000000u);
    EXPECT_EQ(asked, (std::vector<int>{5, 8}));
    EXPECT_EQ(ToArgb(0x00000005u, table), 0xFF050000u);  // positive: no lookup
    EXPECT_EQ(asked.size(), 2u);
}

TEST(ToArgb, WithoutALookupUsesTheStandardScheme) {
    EXPECT_EQ(ToArgb(0x80000005u), 0xFFFFFFFFu);  // window background: white
    EXPECT_EQ(ToArgb(0x8000000Fu), 0xFFF0F0F0u);  // button face
    EXPECT_EQ(ToArgb(0x8000000Du), 0xFF3399FFu);  // highlight
    EXPECT_EQ(ToArgb(0x800000C8u), 0xFF000000u);  // no such index: black, as the system answers
}

}  // namespace
}  // namespace compose
