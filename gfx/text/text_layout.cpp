/*
 * Lays out and draws blocks of text through a TextRenderer. SplitLines breaks the text. The
 * renderer rasterises each line into a Coverage mask, either directly at the requested size or,
 * for smooth text, at twice the point size averaged down in 2 x 2 blocks. BlendCoverage then puts
 * the mask onto the bitmap in the wanted colour. Masks are sized by LineRoom, one space wider than
 * the line's advance.
 */
#include "gfx/text/text_layout.h"

#include <algorithm>
#include <string>

#include "gfx/draw.h"

namespace text {
namespace {

// Room for a line: its advance plus one space, as the supersampled drawing takes.
int LineRoom(TextRenderer& renderer, const FontRequest& font, std::string_view line) {
    // The view cannot be extended in place, hence the copy; the trailing space leaves room for ink
    // that overhangs the last glyph's advance.
    std::string padded(line);
    padded.push_back(' ');
    return renderer.LineWidth(font, padded);
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\r' && text[i] != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // CR followed by LF is one break, and a lone CR or LF is one too, so "a\r\nb\n" gives "a",
        // "b" and "".
        const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        i += crlf ? 2 : 1;
        start = i;
    }
    // This runs even when a break ends the text, which gives the empty last line.
    lines.push_back(text.substr(start));
    return lines;
}

TextSize MeasureText(TextRenderer& renderer, const FontRequest& font, std::string_view text) {
    const auto lines = SplitLines(text);
    TextSize size;
    for (auto line : lines) size.width = std::max(size.width, renderer.LineWidth(font, line));
    // Every line counts, empty ones included, so three lines of height 16 measure 48 high.
    size.height = renderer.LineHeight(font) * int(lines.size());
    return size;
}

void BlendCoverage(gfx::Bitmap32& target, const Coverage& coverage, int x, int y, gfx::Pixel colour, uint8_t master,
                   const gfx::Rect& clip) {
    // The loops run in bitmap coordinates. The mask is read at their offset from (x, y), which
    // stays inside it because area lies within the mask's rectangle.
    const gfx::Rect area =
        gfx::Intersect(gfx::Intersect(gfx::Rect::FromSize(x, y, coverage.width, coverage.height), clip), target.bounds());
    // The colour's own alpha is dropped and the coverage byte takes its place; master carries the
    // opacity.
    const gfx::Pixel rgb = colour & 0x00FFFFFFu;
    for (int ty = area.top; ty < area.bottom; ++ty) {
        gfx::Pixel* row = target.row(ty);
        for (int tx = area.left; tx < area.right; ++tx) {
            const uint8_t cover = coverage.at(tx - x, ty - y);
            if (cover != 0) row[tx] = gfx::BlendPixel(row[tx], rgb | (gfx::Pixel(cover) << 24), master);
        }
    }
}

void DrawTextPlain(gfx::Bitmap32& target, TextRenderer& renderer, const FontRequest& font, std::string_view text, int x,
                   int y, gfx::Pixel colour) {
    const int lineHeight = renderer.LineHeight(font);
    Coverage coverage;
    for (auto line : SplitLines(text)) {
        // Once a line starts below the bitmap, no later line can show.
        if (y >= target.height()) break;
        // A line wholly above the top, or an empty one, is not drawn, yet y still advances so
        // later lines keep their place.
        if (y + lineHeight > 0 && !line.empty()) {
            coverage.Reset(LineRoom(renderer, font, line), lineHeight);
            renderer.RenderLine(font, line, 0, 0, coverage);
            BlendCoverage(target, coverage, x, y, colour, gfx::AlphaOf(colour), target.bounds());
        }
        y += lineHeight;
    }
}

Coverage SupersampleLine(TextRenderer& renderer, const FontRequest& font, std::string_view line) {
    FontRequest big = font;
    big.points = font.points * 2;
    int width = LineRoom(renderer, big, line);
    // An odd width is rounded up to even so every 2 x 2 block has both columns; 41 becomes 42,
    // giving 21.
    width += width & 1;
    const int height = renderer.LineHeight(big);

    Coverage drawing;
    drawing.Reset(width, height);
    renderer.RenderLine(big, line, 0, 0, drawing);

    Coverage half;
    half.Reset(width / 2, height / 2);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            const unsigned sum = drawing.at(2 * x, 2 * y) + drawing.at(2 * x + 1, 2 * y) + drawing.at(2 * x, 2 * y + 1) +
                                 drawing.at(2 * x + 1, 2 * y + 1);
            // Four bytes sum to at most 1020, so their mean fits a byte.
            half.at(x, y) = uint8_t(sum / 4);
        }
    }
    return half;
}

void DrawLineAntialiased(gfx::Bitmap32& target, TextRenderer& renderer, const FontRequest& font, std::string_view line,
                         int x, int y, gfx::Pixel colour) {
    // An empty line has nothing to blend.
    if (line.empty()) return;
    const Coverage coverage = SupersampleLine(renderer, font, line);
    BlendCoverage(target, coverage, x, y, colour, gfx::AlphaOf(colour), target.bounds());
}

}  // namespace text
