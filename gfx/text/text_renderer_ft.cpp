// FreeType and fontconfig backend for Linux builds (the builder tool renders frames there).

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <tuple>

#include "gfx/text/text_renderer.h"

namespace text {
namespace {

// Fonts a Windows package names most, and the free faces drawn to the same metrics (or, for the
// wide Verdana and Tahoma, the closest common face). Asked after the named font, so an installed
// original still wins.
struct Substitute {
    const char* windowsName;
    const char* freeName;
};
constexpr std::array<Substitute, 8> kSubstitutes = {{
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
}};

// The comparison ignores case, so "arial" maps like "Arial"; names outside the table get no second
// family.
const char* SubstituteFor(const std::string& name) {
    for (const auto& s : kSubstitutes) {
        if (strcasecmp(s.windowsName, name.c_str()) == 0) return s.freeName;
    }
    return nullptr;
}

struct FcConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FtLibraryDeleter {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FtFaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
using FtFacePtr = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;

// Converts font units to pixels, rounded to nearest; a face reporting no units per em is taken as
// 2048. Example: 2000 units at 20 ppem and 2048 upem is 19.53, giving 20.
int ScaleUnits(long units, int ppem, int unitsPerEm) {
    return int(std::lround(double(units) * ppem / (unitsPerEm > 0 ? unitsPerEm : 2048)));
}

// Where one face at one size puts its lines, in pixels from the top of the line cell.
struct LineMetrics {
    int ascent = 0;
    int descent = 0;
    int underlineTop = 0;
    int underlineThickness = 1;
    int strikeTop = 0;
    int strikeThickness = 1;
};

// Resolves each (name, bold, italic) once through fontconfig to a FreeType face, caches it, and
// sizes it on each Select. LineHeight, LineWidth and RenderLine each call Select first, because
// several requests can share one FT_Face whose pixel size is whatever the last Select set.
class FreeTypeRenderer final : public TextRenderer {
public:
    // Either failure throws, so a constructed renderer always holds a configuration and a library.
    explicit FreeTypeRenderer(common::CodePage codePage) : codePage_(codePage) {
        config_.reset(FcInitLoadConfigAndFonts());
        if (!config_) throw std::runtime_error("fontconfig could not load its configuration");
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType could not start");
        library_.reset(lib);
    }

    int LineHeight(const FontRequest& font) override {
        const Face& face = Select(font);
        const LineMetrics m = Metrics(face, font.PixelSize());
        return m.ascent + m.descent;
    }

    int LineWidth(const FontRequest& font, std::string_view line) override {
        const Face& face = Select(font);
        int width = 0;
        // Glyphs that fail to load add no width, as RenderLine skips them too.
        for (char32_t c : codePage_.Decode(line)) {
            if (LoadGlyph(face, c, false)) width += Advance(face);
        }
        return width;
    }

    void RenderLine(const FontRequest& font, std::string_view line, int x, int y, Coverage& into) override {
        const Face& face = Select(font);
        const LineMetrics m = Metrics(face, font.PixelSize());
        // Glyph bitmaps are placed against the baseline, which lies ascent pixels below the top of
        // the cell.
        const int baseline = y + m.ascent;
        int pen = x;
        for (char32_t c : codePage_.Decode(line)) {
            if (!LoadGlyph(face, c, true)) continue;
            const FT_GlyphSlot slot = face.face->glyph;
            // bitmap_top counts upward from the baseline, so the bitmap's top row is the baseline
            // minus it.
            CopyMono(slot->bitmap, pen + slot->bitmap_left, baseline - slot->bitmap_top, into);
            pen += Advance(face);
        }
        // Bands run from the line's start to the final pen position, its total advance.
        if (font.style & kUnderline) FillBand(x, pen, y + m.underlineTop, m.underlineThickness, into);
        if (font.style & kStrikeOut) FillBand(x, pen, y + m.strikeTop, m.strikeThickness, into);
    }

private:
    // face is borrowed from faces_; embolden and oblique tell LoadGlyph to synthesise a style that
    // the matched file lacks.
    struct Face {
        FT_Face face = nullptr;
        bool embolden = false;
        bool oblique = false;
    };

    const Face& Select(const FontRequest& font) {
        const bool bold = font.style & kBold;
        const bool italic = font.style & kItalic;
        auto key = std::make_tuple(std::string(font.EffectiveName()), bold, italic);
        auto it = resolved_.find(key);
        // Cached per name and style, so fontconfig is asked once per key; a throw from Resolve
        // leaves nothing cached.
        if (it == resolved_.end()) it = resolved_.emplace(key, Resolve(std::get<0>(key), bold, italic)).first;
        const int ppem = font.PixelSize();
        // The face is resized only when its size differs; a face shared by two keys may be resized
        // back and forth between calls.
        if (it->second.face->size->metrics.y_ppem != ppem) {
            if (FT_Set_Pixel_Sizes(it->second.face, 0, FT_UInt(ppem)) != 0)
                throw std::runtime_error("font cannot be sized to " + std::to_string(ppem) + " pixels");
        }
        return it->second;
    }

    Face Resolve(const std::string& name, bool bold, bool italic) {
        FcPatternPtr pattern(FcPatternCreate());
        if (!pattern) throw std::bad_alloc();
        // There are two families in order, the asked name first and then the free substitute, so
        // fontconfig prefers an installed original.
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        if (const char* sub = SubstituteFor(name))
            FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(sub));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Only scalable faces are asked for, since glyphs are loaded as outlines.
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        // Config and default substitution both run before FcFontMatch, as fontconfig expects for a
        // match pattern.
        FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());

        FcResult result = FcResultNoMatch;
        FcPatternPtr match(FcFontMatch(config_.get(), pattern.get(), &result));
        FcChar8* file = nullptr;
        // FcFontMatch can return some other family; only a missing result or file throws.
        if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
            throw std::runtime_error("no font found for \"" + name + "\"");
        int index = 0;
        // A lookup that fails keeps the default set just before, so a match without these values
        // counts as regular roman.
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);

        Face face;
        face.face = OpenFace(reinterpret_cast<const char*>(file), index);
        // Windows makes missing bold and italic faces up; so do we, with FreeType's synthesis.
        face.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
        face.oblique = italic && slant == FC_SLANT_ROMAN;
        return face;
    }

    // Faces are cached by file and index, so resolutions landing on the same file share one
    // FT_Face owned by faces_.
    FT_Face OpenFace(const std::string& file, int index) {
        auto key = std::make_pair(file, index);
        auto it = faces_.find(key);
        if (it != faces_.end()) return it->second.get();
        FT_Face face = nullptr;
        if (FT_New_Face(library_.get(), file.c_str(), index, &face) != 0)
            throw std::runtime_error("cannot open font file " + file);
        FtFacePtr owned(face);
        // A face without a Unicode charmap falls back to its first one, and character codes are
        // then looked up in that map as they are.
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
            FT_Set_Charmap(face, face->charmaps[0]);
        faces_.emplace(key, std::move(owned));
        return face;
    }

    // Line positions the way Windows takes them from a TrueType font: the cell spans the OS/2
    // "win" ascent and descent, so lines step by the same height as on Windows.
    static LineMetrics Metrics(const Face& f, int ppem) {
        const FT_Face face = f.face;
        LineMetrics m;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const int upem = face->units_per_EM;
        // FreeType marks an absent OS/2 table with version 0xFFFF; win ascent and descent that are
        // both zero are ignored as well.
        if (os2 && os2->version != 0xFFFF && (os2->usWinAscent | os2->usWinDescent) != 0) {
            m.ascent = ScaleUnits(os2->usWinAscent, ppem, upem);
            m.descent = ScaleUnits(os2->usWinDescent, ppem, upem);
        } else {
            // These are 26.6 fixed point rounded up: an ascender of 1281 (20.02 px) gives 21.
            m.ascent = int((face->size->metrics.ascender + 63) >> 6);
            m.descent = int((-face->size->metrics.descender + 63) >> 6);
        }
        m.underlineThickness = std::max(1, ScaleUnits(face->underline_thickness, ppem, upem));
        // Position is the underline's centre relative to the baseline, negative below it. Example:
        // ascent 18, position -2 and thickness 2 give a top of 18 + 2 - 1 = 19. Without a
        // position, the underline sits half the descent below the baseline, at least one pixel.
        const int underlinePos = face->underline_position != 0 ? ScaleUnits(face->underline_position, ppem, upem)
                                                               : -std::max(1, m.descent / 2);
        m.underlineTop = m.ascent - underlinePos - m.underlineThickness / 2;
        if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
            m.strikeThickness = std::max(1, ScaleUnits(os2->yStrikeoutSize, ppem, upem));
            // The strikeout position is measured upward from the baseline, so it is subtracted
            // from the ascent.
            m.strikeTop = m.ascent - ScaleUnits(os2->yStrikeoutPosition, ppem, upem);
        } else {
            m.strikeThickness = m.underlineThickness;
            // Without an OS/2 strikeout, the band sits a third of the ascent above the baseline.
            m.strikeTop = m.ascent - m.ascent / 3;
        }
        // A thick stroke must stay inside the cell for the last line of a block.
        m.underlineTop = std::min(m.underlineTop, m.ascent + m.descent - m.underlineThickness);
        return m;
    }

    bool LoadGlyph(const Face& f, char32_t c, bool render) {
        const FT_UInt index = FT_Get_Char_Index(f.face, FT_ULong(c));
        // A character with no glyph gets index 0, the face's missing-glyph shape, loaded like any
        // other; embedded bitmaps are excluded so synthesis works on outlines.
        if (FT_Load_Glyph(f.face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return false;
        const FT_GlyphSlot slot = f.face->glyph;
        // The slant and then the weight are applied to the outline in the slot before any
        // rendering.
        if (f.oblique) FT_GlyphSlot_Oblique(slot);
        if (f.embolden) FT_GlyphSlot_Embolden(slot);
        // Measuring needs only the advance, so rendering is skipped when render is false.
        if (render && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
        return true;
    }

    // advance.x is 26.6 fixed point, and adding 32 rounds it to the nearest pixel: 650 (10.16 px)
    // gives 10.
    static int Advance(const Face& f) { return int((f.face->glyph->advance.x + 32) >> 6); }

    static void CopyMono(const FT_Bitmap& bitmap, int left, int top, Coverage& into) {
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = top + int(row);
            // Rows and columns outside the coverage are dropped, keeping the port's rule that
            // nothing outside it is touched.
            if (y < 0 || y >= into.height) continue;
            const unsigned char* bits = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = left + int(col);
                if (x < 0 || x >= into.width) continue;
                // Mono bitmaps pack eight pixels per byte, leftmost in the top bit; other modes
                // are thresholded at half coverage.
                const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (bits[col >> 3] & (0x80 >> (col & 7))) != 0
                                                                        : bits[col] >= 128;
                if (on) into.at(x, y) = 255;
            }
        }
    }

    static void FillBand(int x0, int x1, int top, int thickness, Coverage& into) {
        // Both ranges are clipped to the coverage, so an empty or off-mask band writes nothing.
        for (int y = std::max(top, 0); y < std::min(top + thickness, into.height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, into.width); ++x) into.at(x, y) = 255;
        }
    }

    // Declaration order is destruction order in reverse: faces go before the library.
    std::unique_ptr<FcConfig, FcConfigDeleter> config_;
    std::unique_ptr<FT_LibraryRec_, FtLibraryDeleter> library_;
    std::map<std::pair<std::string, int>, FtFacePtr> faces_;
    std::map<std::tuple<std::string, bool, bool>, Face> resolved_;
    common::CodePage codePage_;
};

}  // namespace

std::unique_ptr<TextRenderer> CreateSystemTextRenderer(int codePage) {
    // An unknown code page number falls back to Windows-1252.
    return std::make_unique<FreeTypeRenderer>(common::CodePage::Find(codePage).value_or(common::CodePage::Windows1252()));
}

}  // namespace text
