#pragma once
// The small port every text backend provides: line metrics and one line drawn as coverage.
//
// Everything above a single line (line breaks, measuring a block, colour, shadows, the 2x
// supersampled anti-aliasing) is portable and lives in text_layout.h, so the GDI and the
// FreeType backends only have to agree on what a line looks like.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/codepage/code_page.h"

namespace text {

// Style bits as the content package stores them.
enum FontStyle : unsigned {
    kUnderline = 1,
    kBold = 2,
    kItalic = 4,
    kStrikeOut = 8,
};

inline constexpr std::string_view kDefaultFontName = "Verdana";

struct FontRequest {
    std::string name;   // empty selects kDefaultFontName
    int points = 10;    // em height in points
    unsigned style = 0; // FontStyle bits
    int dpi = 96;

    std::string_view EffectiveName() const { return name.empty() ? kDefaultFontName : std::string_view(name); }
    // Em height in pixels, as a Windows font of this point size has at this resolution.
    int PixelSize() const;
};

// One byte of coverage per pixel (0 = untouched, 255 = fully inside a glyph), row by row.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> values;

    void Reset(int w, int h) {
        width = w > 0 && h > 0 ? w : 0;
        height = w > 0 && h > 0 ? h : 0;
        values.assign(size_t(width) * size_t(height), 0);
    }
    uint8_t at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t& at(int x, int y) { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

// Text is bytes of the renderer's code page, as package texts are. Backends draw without anti-aliasing of their own (binary coverage); smooth
// text is made above them by supersampling. Not thread-safe: one renderer per thread.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;

    // Height of one line (ascent + descent), the step between lines of a block.
    virtual int LineHeight(const FontRequest& font) = 0;
    // Advance width of one line without line breaks.
    virtual int LineWidth(const FontRequest& font, std::string_view line) = 0;
    // Draws the line white on black into `into`, its top-left cell corner at (x, y) of it.
    // Underline and strike-out are part of the line. Nothing outside `into` is touched.
    virtual void RenderLine(const FontRequest& font, std::string_view line, int x, int y, Coverage& into) = 0;
};

// The code page of the system's ANSI texts: what the saver reads package texts with on Windows;
// elsewhere it is Windows-1252.
inline constexpr int kAnsiCodePage = 0;

// The platform's renderer: GDI on Windows, FreeType with fontconfig elsewhere, reading text in
// `codePage` (a Windows single-byte code page number, or kAnsiCodePage). Fonts missing on the
// machine fall back to a metric-compatible one. Throws std::runtime_error when the font system
// cannot start at all.
std::unique_ptr<TextRenderer> CreateSystemTextRenderer(int codePage = common::kWindows1252);

}  // namespace text
