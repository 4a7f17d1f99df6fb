#pragma once
// Blocks of text on a bitmap: line breaks, measuring, plain and supersampled drawing.

#include <string_view>
#include <vector>

#include "gfx/bitmap32.h"
#include "gfx/rect.h"
#include "gfx/text/text_renderer.h"

namespace text {

// Lines of a text broken at CR LF, lone CR or lone LF, as the Windows text layout breaks them.
// A text ending in a break has an empty last line; an empty text is one empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};

// The box a left-aligned block without word wrap occupies: the widest line by the number of lines
// times the line height.
TextSize MeasureText(TextRenderer& renderer, const FontRequest& font, std::string_view text);

// Left-aligned block with line breaks, its top-left corner at (x, y), drawn in `colour` (its alpha
// scales the coverage). Only the bitmap clips: the block's measured box already holds the text, and
// ink that overhangs the last advance (italics, some hinted faces) must not be cut off.
void DrawTextPlain(gfx::Bitmap32& target, TextRenderer& renderer, const FontRequest& font, std::string_view text, int x,
                   int y, gfx::Pixel colour);

// Coverage of one line at half the resolution of its drawing at twice the point size: each output
// value is the mean of a 2 x 2 block. The drawing is as wide as the line plus one space, rounded
// up to an even width, so the last glyph is never cut.
Coverage SupersampleLine(TextRenderer& renderer, const FontRequest& font, std::string_view line);

// One line, smooth: `colour` with the supersampled coverage as alpha, blended with the colour's
// own alpha as master opacity, its top-left corner at (x, y).
void DrawLineAntialiased(gfx::Bitmap32& target, TextRenderer& renderer, const FontRequest& font, std::string_view line,
                         int x, int y, gfx::Pixel colour);

// Source-over of a solid colour through a coverage mask placed at (x, y), clipped to `clip` and
// the bitmap; `master` scales every coverage value (255 = as it is).
void BlendCoverage(gfx::Bitmap32& target, const Coverage& coverage, int x, int y, gfx::Pixel colour, uint8_t master,
                   const gfx::Rect& clip);

}  // namespace text
