#pragma once
// A predictable font for layout tests: every character is a solid block half the em wide and the
// em high, cells are two pixels taller than the em. Widths and heights therefore follow from the
// text and the point size alone, and every inked pixel is known.

#include <string_view>

#include "gfx/text/text_renderer.h"

namespace text::testing {

class BlockFont final : public TextRenderer {
public:
    static int Em(const FontRequest& font) { return font.PixelSize(); }
    static int CharWidth(const FontRequest& font) { return (Em(font) + 1) / 2; }

    int LineHeight(const FontRequest& font) override { return Em(font) + 2; }
    int LineWidth(const FontRequest& font, std::string_view line) override {
        return CharWidth(font) * int(line.size());  // one character a byte
    }
    void RenderLine(const FontRequest& font, std::string_view line, int x, int y, Coverage& into) override {
        ++renderCalls;
        lastFont = font;
        const int w = LineWidth(font, line);
        for (int py = y + 1; py < y + 1 + Em(font); ++py) {
            for (int px = x; px < x + w; ++px) {
                if (px >= 0 && py >= 0 && px < into.width && py < into.height) into.at(px, py) = 255;
            }
        }
    }

    int renderCalls = 0;
    FontRequest lastFont;
};

}  // namespace text::testing
