// The Linux backend with the fonts the build machine installs (DejaVu and Liberation).
#include <gtest/gtest.h>

#include "gfx/text/text_renderer.h"

namespace text {
namespace {

// Builds a FontRequest from a name, size and style flags; any other field, such as dpi, keeps its
// default until a test sets it.
FontRequest Font(std::string name, int points, unsigned style = 0) {
    FontRequest f;
    f.name = std::move(name);
    f.points = points;
    f.style = style;
    return f;
}

class SystemFonts : public ::testing::Test {
protected:
    // The line drawn alone into a cell of its own measured size (plus room for slanted ends).
    Coverage Draw(const FontRequest& font, std::string_view line, int extra = 0) {
        Coverage c;
        // The cell is only as wide as the measured line plus `extra` and as tall as one line, so
        // any ink beyond the advances is cut off; the italic test passes extra room for its
        // slanted top.
        c.Reset(renderer->LineWidth(font, line) + extra, renderer->LineHeight(font));
        renderer->RenderLine(font, line, 0, 0, c);
        return c;
    }
    // Counts the pixels with any coverage in rows [top, bottom) across the whole width; callers
    // keep the rows within the cell's height.
    static int InkInRows(const Coverage& c, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < c.width; ++x) n += c.at(x, y) != 0;
        return n;
    }
    // Counts the pixels with any coverage in columns [left, right) over every row.
    static int InkInColumns(const Coverage& c, int left, int right) {
        int n = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = left; x < right; ++x) n += c.at(x, y) != 0;
        return n;
    }

    // Each test gets a fresh renderer made with the default code page.
    std::unique_ptr<TextRenderer> renderer = CreateSystemTextRenderer();
};

TEST_F(SystemFonts, MissingWindowsFontsUseTheirMetricCompatibleStandIns) {
    const char* const text = "Hello, World 0123";
    struct Case {
        const char* windows;
        const char* standIn;
    };
    // The empty name is expected to fall back to the same face as Verdana.
    for (const Case c : {Case{"Verdana", "DejaVu Sans"}, Case{"Arial", "Liberation Sans"},
                         Case{"Times New Roman", "Liberation Serif"}, Case{"", "DejaVu Sans"}}) {
        EXPECT_EQ(renderer->LineWidth(Font(c.windows, 12), text), renderer->LineWidth(Font(c.standIn, 12), text))
            << c.windows;
        EXPECT_EQ(renderer->LineHeight(Font(c.windows, 12)), renderer->LineHeight(Font(c.standIn, 12))) << c.windows;
    }
    // The stand-ins differ from each other, so the comparisons above mean something.
    EXPECT_NE(renderer->LineWidth(Font("Verdana", 12), text), renderer->LineWidth(Font("Arial", 12), text));
}

TEST_F(SystemFonts, CaptionBytesAreCharactersOfTheCodePageEvenWhenTheyFormUtf8) {
    // "\xC3\xA9" is two Windows-1252 characters (A tilde, copyright sign), never one e-acute.
    const FontRequest font = Font("Verdana", 20);
    const int pair = renderer->LineWidth(font, "\xC3\xA9");
    // If the two bytes were decoded as one UTF-8 character, the pair's width would not equal the
    // sum of each byte measured alone.
    EXPECT_EQ(pair, renderer->LineWidth(font, "\xC3") + renderer->LineWidth(font, "\xA9"));
    EXPECT_NE(pair, renderer->LineWidth(font, "\xE9"));

    // The same byte in another code page is another letter: Cyrillic Ya (0xFF of 1251) against
    // y diaeresis.
    std::unique_ptr<TextRenderer> cyrillic = CreateSystemTextRenderer(1251);
    std::unique_ptr<TextRenderer> system = CreateSystemTextRenderer(kAnsiCodePage);
    // A renderer made for kAnsiCodePage must measure 0xFF exactly as the default renderer does.
    EXPECT_EQ(system->LineWidth(font, "\xFF"), renderer->LineWidth(font, "\xFF"));
    Coverage western, ya;
    // Both cells have the same size, so their coverage values can be compared directly.
    western.Reset(40, 40);
    ya.Reset(40, 40);
    renderer->RenderLine(font, "\xFF", 0, 0, western);
    cyrillic->RenderLine(font, "\xFF", 0, 0, ya);
    EXPECT_NE(western.values, ya.values);
}

TEST_F(SystemFonts, AnUnknownFontStillDrawsText) {
    const FontRequest font = Font("No Such Font At All", 12);
    // A fallback face must still give a usable line height and visible ink.
    EXPECT_GT(renderer->LineHeight(font), 10);
    EXPECT_GT(InkInRows(Draw(font, "Text"), 0, renderer->LineHeight(font)), 20);
}

TEST_F(SystemFonts, SizesScaleWithPointsAndResolution) {
    const int h10 = renderer->LineHeight(Font("Verdana", 10));
    const int h20 = renderer->LineHeight(Font("Verdana", 20));
    // Allows 2 px of rounding: with h10 = 13, h20 may be 24 to 28.
    EXPECT_NEAR(h20, 2 * h10, 2);
    FontRequest hiDpi = Font("Verdana", 10);
    hiDpi.dpi = 192;
    EXPECT_EQ(renderer->LineHeight(hiDpi), h20);  // both are 27 px
    EXPECT_EQ(renderer->LineWidth(hiDpi, "Caption"), renderer->LineWidth(Font("Verdana", 20), "Caption"));
    // The integer bound means a 10-point width of 50 requires more than 90 at double resolution.
    EXPECT_GT(renderer->LineWidth(hiDpi, "Caption"), renderer->LineWidth(Font("Verdana", 10), "Caption") * 9 / 5);
}

TEST_F(SystemFonts, LineWidthIsTheSumOfAdvancesWithoutKerning) {
    const FontRequest font = Font("Verdana", 14);
    // "AVAV" contains pairs that fonts commonly kern, so equality with the separately measured
    // letters shows that no kerning is applied.
    EXPECT_EQ(renderer->LineWidth(font, "AVAV"), 2 * renderer->LineWidth(font, "A") + 2 * renderer->LineWidth(font, "V"));
    EXPECT_EQ(renderer->LineWidth(font, ""), 0);
}

TEST_F(SystemFonts, BoldIsWiderAndInkier) {
    const FontRequest regular = Font("Verdana", 14);
    const FontRequest bold = Font("Verdana", 14, kBold);
    EXPECT_GT(renderer->LineWidth(bold, "Caption"), renderer->LineWidth(regular, "Caption"));
    const int h = renderer->LineHeight(regular);
    // The bold ink must exceed the regular ink by more than a quarter: 400 regular pixels require
    // more than 500.
    EXPECT_GT(InkInRows(Draw(bold, "Caption"), 0, h), InkInRows(Draw(regular, "Caption"), 0, h) * 5 / 4);
}

TEST_F(SystemFonts, UnderlineInksTheDescentUnderLettersWithoutDescenders) {
    const FontRequest plain = Font("Verdana", 16);
    const FontRequest underlined = Font("Verdana", 16, kUnderline);
    const Coverage a = Draw(plain, "mama");
    const Coverage b = Draw(underlined, "mama");
    // "mama" has no descenders, so the rows below its feet stay blank unless an underline is
    // drawn.
    const int h = renderer->LineHeight(plain);
    const int baselineZone = h * 3 / 4;  // below the letters' feet, inside the descent
    EXPECT_EQ(InkInRows(a, baselineZone + 1, h), 0);
    // At least width - 1 inked pixels in those rows means the underline spans about the whole
    // line.
    EXPECT_GE(InkInRows(b, baselineZone - 2, h), b.width - 1);
}

TEST_F(SystemFonts, StrikeOutCrossesTheGapsBetweenWords) {
    const FontRequest font = Font("Verdana", 16);
    // The one-pixel margins on each side keep antialiased edges of the "m"s out of the gap.
    const int gapLeft = renderer->LineWidth(font, "m") + 1;
    const int gapRight = renderer->LineWidth(font, "m   ") - 1;
    EXPECT_EQ(InkInColumns(Draw(font, "m   m"), gapLeft, gapRight), 0);
    // More than width - 1 inked pixels means about one per gap column: the strike line crosses the
    // spaces.
    EXPECT_GT(InkInColumns(Draw(Font("Verdana", 16, kStrikeOut), "m   m"), gapLeft, gapRight), gapRight - gapLeft - 1);
}

TEST_F(SystemFonts, ItalicLeansRight) {
    // The centre of the ink of a tall upright stroke moves right from its foot to its top.
    const auto centre = [](const Coverage& c, int y) {
        int sum = 0, n = 0;
        for (int x = 0; x < c.width; ++x) {
            if (c.at(x, y)) sum += x, ++n;
        }
        // Returns -1 for a row without ink, which the ASSERT_GE checks below reject.
        return n ? double(sum) / n : -1.0;
    };
    const FontRequest italic = Font("Verdana", 30, kItalic);
    const Coverage c = Draw(italic, "l", 10);
    const int h = renderer->LineHeight(italic);
    // The rows sit a quarter of the line from the top and just above three quarters; the top
    // centre must lie more than 2 px to the right of the foot centre.
    const double top = centre(c, h / 4), foot = centre(c, h * 3 / 4 - 2);
    ASSERT_GE(top, 0);
    ASSERT_GE(foot, 0);
    EXPECT_GT(top, foot + 2);
}

TEST_F(SystemFonts, DrawsAccentedLettersAndStaysInsideTheCoverage) {
    const FontRequest font = Font("Verdana", 24);
    EXPECT_GT(InkInRows(Draw(font, "\xC3\xA9\xE9"), 0, renderer->LineHeight(font)), 20);
    // A small target with the text placed partly outside: only the overlap is drawn.
    Coverage small;
    small.Reset(8, 8);
    // Both lines are placed partly outside the 8 x 8 target, so only their overlap may be drawn,
    // and some ink must land there.
    renderer->RenderLine(font, "WWWW", -5, -10, small);
    renderer->RenderLine(font, "WWWW", 6, 6, small);
    EXPECT_GT(InkInRows(small, 0, 8), 0);
}

}  // namespace
}  // namespace text
