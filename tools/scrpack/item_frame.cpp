/*
 * Renders, off screen, the frame the saver would show for one item. RenderItemFrame first rejects
 * a missing index and the video and Flash kinds. It then builds the inputs in order: background,
 * logo, item picture, mask and caption. Each one is extracted through EntryBytes, which throws
 * unless the entry comes out whole. All of these go into one FrameRequest for ComposeFrame. A
 * single SeededRandom is used by background painting, background renewal and composition in that
 * order, so a seed reproduces the same frame only while that call order stays the same.
 */
#include "item_frame.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/random.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/gif_animation.h"
#include "gfx/compose/background.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/loaders.h"
#include "gfx/compose/logo.h"

namespace scrpack {
namespace {

// Keys include the leading dot and are upper-case, because ItemKindOf upper-cases before
// comparing; any extension not listed counts as a picture.
constexpr std::pair<std::string_view, ItemKind> kKindByExtension[] = {
    {".GIF", ItemKind::kGif},   {".ASF", ItemKind::kVideo}, {".WMV", ItemKind::kVideo},
    {".AVI", ItemKind::kVideo}, {".MPEG", ItemKind::kVideo}, {".MPG", ItemKind::kVideo},
    {".SWF", ItemKind::kFlash}, {".FLA", ItemKind::kFlash},
};

// The whole entry is held in memory. A partial extraction becomes a RenderError with the bytes
// written against the expected size, e.g. "logo comes out with 512 of 2048 bytes".
std::vector<uint8_t> EntryBytes(const package::ByteSource& file, const package::EntryLocation& entry,
                                const std::string& name) {
    package::VectorSink sink;
    const package::ExtractResult r = package::ExtractEntry(file, entry, sink);
    if (!r.complete)
        throw RenderError(name + " comes out with " + std::to_string(r.written) + " of " + std::to_string(entry.size) +
                          " bytes");
    return sink.Take();
}

// Nonzero trailer bytes become true, so any nonzero value turns the option on.
compose::BackgroundSettings BackgroundOf(const package::TSCFixedSizeInfo& t) {
    compose::BackgroundSettings s;
    s.colour1 = compose::ColorRef(t.BackColor1);
    s.colour2 = compose::ColorRef(t.BackColor2);
    s.gradientStyle = t.GradientStyle;
    s.pictureMode = t.BackgroundMode;
    s.desktopBackground = t.DesktopBackground != 0;
    s.randomColours = t.RandomColors != 0;
    s.randomGradient = t.RandomGradient != 0;
    s.renewBackground = t.RenewBackground != 0;
    return s;
}

// For example, index 3 with ".JPG" gives "item 3 (.JPG)", and an empty extension gives "item 3 (no
// extension)".
std::string ItemName(int index, const package::TSCItemInfo& item) {
    return "item " + std::to_string(index) + " (" + (item.Ext.empty() ? "no extension" : item.Ext) + ")";
}

// The item's picture at its own size, ready to be placed.
gfx::Bitmap32 ItemPicture(const std::vector<uint8_t>& bytes, bool isGif, const package::TSCItemInfo& item,
                          const std::string& name, compose::ColorRef windowColour) {
    const auto flags = unsigned(item.ImageFlags);
    if (isGif) {
        // Only the composed first frame of a GIF is used. It is prepared with the window colour,
        // which stands in behind its transparent pixels.
        auto gif = gfx::codec::GifAnimation::Open(bytes);
        if (!gif) throw RenderError(name + " does not decode: " + gif.error());
        return compose::PrepareGifPicture(gif->ComposeFrame(0), gif->transparent(), windowColour, flags);
    }
    auto decoded = gfx::codec::DecodePicture(bytes, item.Ext);
    if (!decoded) throw RenderError(name + " does not decode: " + decoded.error());
    return compose::PreparePicture(std::move(decoded).value(), flags);
}

}  // namespace

ItemKind ItemKindOf(std::string_view extension) {
    std::string upper(extension);
    // The cast through unsigned char keeps std::toupper defined for bytes above 127; ".gif" and
    // ".GIF" map to the same kind.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    for (const auto& [ext, kind] : kKindByExtension) {
        if (ext == upper) return kind;
    }
    return ItemKind::kPicture;
}

compose::OverlayText ItemCaption(const package::TSCItemInfo& item) {
    compose::OverlayText c;
    c.text = item.Caption;
    c.colour = compose::ColorRef(item.CaptionColor);
    c.boxColour = compose::ColorRef(item.CaptionBackColor);
    c.font = item.CaptionFont;
    c.points = item.CaptionFontSize;
    c.style = unsigned(item.CaptionStyle);
    c.place = {item.CaptionPosition, item.CaptionMarginX, item.CaptionMarginY};
    c.transparent = item.CaptionTransparent != 0;
    c.antialias = item.CaptionAntialias != 0;
    c.shadow = item.CaptionShadow != 0;
    return c;
}

ItemFrame RenderItemFrame(const package::ByteSource& file, const package::Package& p, const ItemFrameRequest& request,
                          text::TextRenderer& renderer) {
    const int count = int(p.ItemInfos.size());
    // With 5 items, index 5 gives "there is no item 5: the package has 5 items"; a single item
    // reads "1 item".
    if (request.index < 0 || request.index >= count)
        throw RenderError("there is no item " + std::to_string(request.index) + ": the package has " +
                          std::to_string(count) + (count == 1 ? " item" : " items"));
    const package::TSCItemInfo& item = p.ItemInfos[size_t(request.index)];
    const std::string name = ItemName(request.index, item);
    const ItemKind kind = ItemKindOf(item.Ext);
    if (kind == ItemKind::kVideo) throw RenderError("item " + std::to_string(request.index) + " is a video; nothing to render");
    if (kind == ItemKind::kFlash)
        throw RenderError("item " + std::to_string(request.index) + " is a Flash movie; nothing to render");

    ItemFrame out;
    // One generator serves every random choice in this frame, in call order, which is why the
    // order of the steps below matters.
    common::SeededRandom random(request.seed);
    const package::TSCFixedSizeInfo& t = p.Trailer;

    // The background as the saver paints it when it reads the package, then again before the item.
    compose::BackgroundSettings settings = BackgroundOf(t);
    std::optional<gfx::Bitmap32> backgroundPicture;
    // Unlike the logo, a background picture that does not decode is an error, not a note.
    if (t.BackgroundSize > 0) {
        const std::vector<uint8_t> bytes = EntryBytes(file, package::SectionEntry(p, package::Section::Background),
                                                      "the background picture");
        auto decoded = gfx::codec::DecodePicture(bytes, t.BackgroundExt);
        if (!decoded)
            throw RenderError("the background picture (" + t.BackgroundExt + ") does not decode: " + decoded.error());
        backgroundPicture = std::move(decoded->bitmap);
    }
    if (settings.desktopBackground) out.notes.push_back("the package shows the desktop behind its pictures; it is black here");
    // Only the picture source is filled; a desktop background is not available here, as the note
    // above says.
    const compose::BackgroundSources sources{nullptr, backgroundPicture ? &*backgroundPicture : nullptr, {}};
    gfx::Bitmap32 background(request.width, request.height);
    // Painting returns the window colour that GIF preparation needs. The background is then
    // renewed once, as the saver does before showing an item.
    const compose::ColorRef windowColour = compose::PaintInitialBackground(background, settings, sources, random);
    compose::RenewBackground(background, settings, sources, random);

    std::optional<compose::Logo> logo;
    if (t.LogoSize > 0) {
        const std::vector<uint8_t> bytes = EntryBytes(file, package::SectionEntry(p, package::Section::Logo), "the logo");
        // A logo that fails to decode is left out with a note instead of stopping the render.
        if (auto bitmap = compose::LoadLogo(bytes, t.LogoExt, compose::ColorRef(t.LogoTransparentColor))) {
            logo = compose::Logo{std::move(*bitmap), {t.LogoPosition, t.LogoMarginX, t.LogoMarginY}};
        } else {
            out.notes.push_back("the logo (" + t.LogoExt + ") does not decode; the saver shows none either");
        }
    }

    const bool isGif = kind == ItemKind::kGif;
    const gfx::Bitmap32 picture =
        ItemPicture(EntryBytes(file, package::ItemEntry(p, size_t(request.index)), name), isGif, item, name, windowColour);

    std::optional<gfx::Bitmap32> mask;
    // A negative MaskIndex means no mask; otherwise the index selects both the mask entry and its
    // kind in MaskInfos.
    if (item.MaskIndex >= 0) {
        const auto m = size_t(item.MaskIndex);
        mask = compose::LoadMask(EntryBytes(file, package::MaskEntry(p, m), "mask " + std::to_string(m)),
                                 p.MaskInfos[m].Kind);
        // An empty bitmap is how LoadMask reports a failed decode here. That empty mask is still
        // passed to the frame request.
        if (mask->empty())
            out.notes.push_back("mask " + std::to_string(m) + " does not decode; the saver then hides the picture");
    }
    const compose::OverlayText caption = ItemCaption(item);

    compose::FrameRequest frame;
    frame.width = request.width;
    frame.height = request.height;
    frame.background = &background;
    frame.logo = logo ? &*logo : nullptr;
    frame.text = {&renderer, {}, 96};
    frame.isGif = isGif;
    // An item SizeMode of -1 means "use the package default", which is the trailer's Stretch.
    frame.sizeMode = item.SizeMode != -1 ? item.SizeMode : t.Stretch;
    frame.mask = mask ? &*mask : nullptr;
    frame.caption = &caption;
    // The random generator is passed last, after the background calls have already drawn from it.
    compose::ComposedFrame composed = compose::ComposeFrame(frame, picture, random);
    out.frame = std::move(composed.frame);
    out.placement = composed.placement;
    return out;
}

}  // namespace scrpack
