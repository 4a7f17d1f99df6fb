/*
 * Maps the package's trailer and item records onto composition settings. It also reads an entry's
 * bytes into memory, giving a readable reason on failure, and sorts items into media kinds by
 * their extension.
 */
#include "gfx/slide/package_media.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/package/extract.h"

namespace slide {

compose::BackgroundSettings BackgroundSettingsOf(const package::TSCFixedSizeInfo& t) {
    compose::BackgroundSettings s;
    s.colour1 = compose::ColorRef(t.BackColor1);
    s.colour2 = compose::ColorRef(t.BackColor2);
    s.gradientStyle = t.GradientStyle;
    s.pictureMode = t.BackgroundMode;
    // The package stores these flags as integers; any non-zero value counts as set.
    s.desktopBackground = t.DesktopBackground != 0;
    s.randomColours = t.RandomColors != 0;
    s.randomGradient = t.RandomGradient != 0;
    s.renewBackground = t.RenewBackground != 0;
    return s;
}

compose::OverlayText CaptionOf(const package::TSCItemInfo& item) {
    compose::OverlayText c;
    c.text = item.Caption;
    c.colour = compose::ColorRef(item.CaptionColor);
    c.boxColour = compose::ColorRef(item.CaptionBackColor);
    c.font = item.CaptionFont;
    c.points = item.CaptionFontSize;
    // Only the low four bits of the stored style are kept.
    c.style = unsigned(item.CaptionStyle) & 0x0Fu;
    c.place = {item.CaptionPosition, item.CaptionMarginX, item.CaptionMarginY};
    c.transparent = item.CaptionTransparent != 0;
    c.antialias = item.CaptionAntialias != 0;
    c.shadow = item.CaptionShadow != 0;
    return c;
}

int SizeModeOf(const package::TSCItemInfo& item, const package::TSCFixedSizeInfo& trailer) {
    // An item with SizeMode 2 keeps 2; one with -1 takes the trailer's Stretch value.
    return item.SizeMode != -1 ? item.SizeMode : trailer.Stretch;
}

std::vector<uint8_t> ReadEntry(const package::ByteSource& file, const package::EntryLocation& entry,
                               std::string* problem) {
    // A raw entry of size 0 would mean "the whole file" to the extractor.
    if (entry.size <= 0) {
        if (problem) *problem = "is empty";
        return {};
    }
    package::VectorSink sink;
    const package::ExtractResult result = package::ExtractEntry(file, entry, sink);
    // A short extraction returns nothing; when 100 of 250 bytes were written, the reason reads
    // "comes out with 100 of 250 bytes".
    if (!result.complete) {
        if (problem)
            *problem = "comes out with " + std::to_string(result.written) + " of " + std::to_string(entry.size) + " bytes";
        return {};
    }
    return sink.Take();
}

ItemKind KindOfExtension(std::string_view ext) {
    std::string upper(ext);
    // Characters pass through unsigned char so that toupper never sees a negative value.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    struct Row {
        std::string_view ext;
        ItemKind kind;
    };
    static constexpr std::array<Row, 8> kKinds = {{{".GIF", ItemKind::kGif},
                                                  {".ASF", ItemKind::kVideo},
                                                  {".WMV", ItemKind::kVideo},
                                                  {".AVI", ItemKind::kVideo},
                                                  {".MPEG", ItemKind::kVideo},
                                                  {".MPG", ItemKind::kVideo},
                                                  {".SWF", ItemKind::kFlash},
                                                  {".FLA", ItemKind::kFlash}}};
    // The stored extension includes its dot and must match exactly after upper-casing: ".mpg" is a
    // video, while ".jpg", an empty extension or any other is a picture.
    for (const Row& row : kKinds)
        if (row.ext == upper) return row.kind;
    return ItemKind::kPicture;
}

}  // namespace slide
