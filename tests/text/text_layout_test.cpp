#include "gfx/text/text_layout.h"

#include <gtest/gtest.h>

#include "tests/text/fake_text_renderer.h"

namespace text {
namespace {

using testing::BlockFont;

FontRequest Font(int points) {
    FontRequest f;
    f.points = points;
    return f;
}

TEST(SplitLines, BreaksAtEveryWindowsLineBreak) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"one", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\ntwo\rthree", {"one", "two", "three"}},
        {"one\r\n", {"one", ""}},
        {"\r\n\r\n", {"", "", ""}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks, not one
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(MeasureText, WidestLineByLineCountTimesLineHeight) {
    BlockFont font;  // 9 pt = 12 px em: 6 px per character, 14 px per line
    EXPECT_EQ(MeasureText(font, Font(9), "abc"), (TextSize{18, 14}));
    EXPECT_EQ(MeasureText(font, Font(9), "ab\r\nabcde\r\nx"), (TextSize{30, 42}));
    EXPECT_EQ(MeasureText(font, Font(9), ""), (TextSize{0, 14}));
}

TEST(SupersampleLine, AveragesTwoByTwoBlocksOfADrawingAtTwiceThePointSize) {
    BlockFont font;
    // 9 pt doubled is 18 pt = 24 px: characters 12 px wide, the cell 26 px high, the ink rows 1..24.
    const Coverage c = SupersampleLine(font, Font(9), "ab");
    EXPECT_EQ(font.lastFont.points, 18);
    // Two characters plus the trailing space: 36 px, halved.
    EXPECT_EQ(c.width, 18);
    EXPECT_EQ(c.height, 13);
    // Row 0 averages drawing rows 0 (blank) and 1 (ink): half coverage; row 12 averages 24 and 25.
    EXPECT_EQ(c.at(0, 0), 127);
    EXPECT_EQ(c.at(11, 5), 255);
    EXPECT_EQ(c.at(11, 12), 127);
    EXPECT_EQ(c.at(12, 5), 0);  // the space is room, not ink
}

TEST(SupersampleLine, RoundsAnOddDrawingWidthUpSoTheLastColumnIsKept) {
    BlockFont font;
    // 11 pt doubled = 22 pt = 29 px: 15 px characters, "aa" plus space = 45 px, drawn 46 wide; the
    // 31 px cell gives 15 rows and its odd last row is dropped.
    const Coverage c = SupersampleLine(font, Font(11), "aa");
    EXPECT_EQ(c.width, 23);
    EXPECT_EQ(c.height, 15);
    EXPECT_EQ(c.at(14, 10), 255);  // drawing columns 28 and 29: the last ink
    EXPECT_EQ(c.at(15, 10), 0);    // columns 30 and 31: the space
}

TEST(DrawLineAntialiased, BlendsTheColourByCoverageAndItsOwnAlpha) {
    BlockFont font;
    gfx::Bitmap32 target(40, 20, gfx::MakePixel(255, 0, 0, 0));
    DrawLineAntialiased(target, font, Font(9), "a", 10, 5, gfx::MakePixel(255, 255, 255, 255));
    EXPECT_EQ(target.at(10, 6), gfx::MakePixel(255, 255, 255, 255));  // full coverage
    EXPECT_EQ(target.at(10, 5), gfx::MakePixel(255, 127, 127, 127));  // half coverage on the top edge
    EXPECT_EQ(target.at(9, 6), gfx::MakePixel(255, 0, 0, 0));         // left of the line start

    gfx::Bitmap32 faint(40, 20, gfx::MakePixel(255, 0, 0, 0));
    DrawLineAntialiased(faint, font, Font(9), "a", 10, 5, gfx::MakePixel(128, 255, 0, 0));
    EXPECT_EQ(faint.at(10, 6), gfx::MakePixel(255, 128, 0, 0));
}

TEST(DrawTextPlain, DrawsLinesBelowEachOther) {
    BlockFont font;  // 9 pt: 6 px characters, 14 px lines, ink rows 1..12 of each line
    gfx::Bitmap32 target(80, 40, gfx::MakePixel(255, 0, 0, 0));
    const gfx::Pixel red = gfx::MakePixel(255, 255, 0, 0);
    DrawTextPlain(target, font, Font(9), "abc\r\nabcdefgh", 2, 3, red);
    EXPECT_EQ(target.at(2, 4), red);                              // line 1, first ink row
    EXPECT_EQ(target.at(19, 15), red);                            // line 1, last ink pixel
    EXPECT_EQ(target.at(20, 4), gfx::MakePixel(255, 0, 0, 0));   // beyond "abc"
    EXPECT_EQ(target.at(49, 18), red);                            // line 2 "abcdefgh"
    EXPECT_EQ(target.at(50, 18), gfx::MakePixel(255, 0, 0, 0));
    EXPECT_EQ(target.at(2, 3), gfx::MakePixel(255, 0, 0, 0));    // cell row above the ink
}

// A face whose glyphs reach one pixel past their advance, as italics and some hinted faces do.
class OverhangingFont final : public TextRenderer {
public:
    int LineHeight(const FontRequest&) override { return 4; }
    int LineWidth(const FontRequest&, std::string_view line) override { return 3 * int(line.size()); }
    void RenderLine(const FontRequest&, std::string_view line, int x, int y, Coverage& into) override {
        const int inkRight = x + LineWidth({}, line) + 1;
        for (int py = y; py < y + 4 && py < into.height; ++py)
            for (int px = x; px < inkRight && px < into.width; ++px) into.at(px, py) = 255;
    }
};

TEST(DrawTextPlain, InkBeyondTheLastAdvanceIsKept) {
    OverhangingFont font;
    gfx::Bitmap32 target(20, 10, gfx::kOpaqueBlack);
    DrawTextPlain(target, font, Font(9), "ab", 1, 1, 0xFFFFFFFFu);
    EXPECT_EQ(target.at(7, 2), 0xFFFFFFFFu);  // advance ends at column 6; the overhang shows
    EXPECT_EQ(target.at(8, 2), gfx::kOpaqueBlack);
}

TEST(DrawTextPlain, NothingOutsideTheBitmap) {
    BlockFont font;
    gfx::Bitmap32 target(10, 10, gfx::MakePixel(255, 0, 0, 0));
    DrawTextPlain(target, font, Font(30), "wide text\r\nmore", -20, -20, gfx::MakePixel(255, 1, 2, 3));
    EXPECT_EQ(target.at(0, 0), gfx::MakePixel(255, 1, 2, 3));
    EXPECT_EQ(target.at(9, 9), gfx::MakePixel(255, 1, 2, 3));
}

}  // namespace
}  // namespace text
