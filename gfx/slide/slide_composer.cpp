/*
 * Composes the frames of a slide show for a package, on one screen or on several. The constructor
 * loads the background picture, which must decode, and the logo, which may fail with only a note,
 * then paints screen 0's background from the trailer settings. For each item the composer renews
 * the screen's background, reads and decodes the entry, loads its mask, builds a FrameRequest and
 * composes. Still pictures may get a blurred fill and a drift, two stills can share one frame, and
 * ComposeVideoBackdrops gives each screen its background with the logo. The random source, the
 * per-screen backgrounds and the spare picture and frame buffers carry over from call to call.
 */
#include "gfx/slide/slide_composer.h"

#include <stdexcept>

#include "common/package/entries.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/gif_animation.h"
#include "gfx/compose/loaders.h"
#include "gfx/photoframe/blur_fill.h"
#include "gfx/photoframe/portrait_pair.h"
#include "gfx/slide/package_media.h"

namespace slide {

namespace {

// Large photos shrink while decoding when the size mode scales them down anyway.
gfx::codec::DecodeOptions DecodeOptionsFor(int sizeMode, int width, int height) {
    gfx::codec::DecodeOptions options;
    using Rule = gfx::codec::ShrinkHint::Rule;
    // Stretch passes the screen size under the both-sides rule and the fit modes pass it under the
    // either-side rule; every other mode leaves the options without a shrink.
    switch (sizeMode) {
        case compose::kSizeStretch: options.shrink = {Rule::kBothSides, width, height}; break;
        case compose::kSizeFit:
        case compose::kSizeFitBigCentred: options.shrink = {Rule::kEitherSide, width, height}; break;
        default: break;  // own-size and random places need the picture's own pixels and size
    }
    return options;
}

// Size modes that fit the whole picture into the frame: only there may a panorama scroll instead.
bool FitsIntoFrame(int sizeMode) {
    return sizeMode == compose::kSizeFit || sizeMode == compose::kSizeFitBigCentred ||
           sizeMode == compose::kSizeFitBigRandom;
}

// Gives for instance "item 3 (.JPG)", or "item 3 (no extension)" when Ext is empty.
std::string ItemName(int index, const package::TSCItemInfo& item) {
    return "item " + std::to_string(index) + " (" + (item.Ext.empty() ? "no extension" : item.Ext) + ")";
}

}  // namespace

// The item's picture ready to be placed, with the size it has in its file.
struct SlideComposer::Picture {
    gfx::Bitmap32 bitmap;
    bool isGif = false;
    // These hold the picture's size in its file, which the bitmap need not share once the decoder
    // has shrunk it.
    int ownWidth = 0;
    int ownHeight = 0;
    // Set only for GIF items; it is moved on into the ItemFrame.
    std::optional<gfx::codec::GifAnimation> gif;
};

SlideComposer::SlideComposer(const package::Package& package, const package::ByteSource& file, int width, int height,
                             Platform platform, common::RandomSource& random)
    : package_(package), file_(file), platform_(std::move(platform)), random_(random),
      settings_(BackgroundSettingsOf(package.Trailer)) {
    // Screen 0 takes the construction size, DPI and desktop; AddScreen and ReplaceScreens manage
    // any further screens.
    screens_.push_back(ScreenState{width, height, platform_.dpi, platform_.desktop, gfx::Bitmap32(width, height)});
    const package::TSCFixedSizeInfo& t = package.Trailer;
    // A stored size of zero means there is no background picture; otherwise the picture must come
    // out and decode, or construction throws a PackageError naming the problem.
    if (t.BackgroundStoredSize > 0) {
        std::string problem;
        const std::vector<uint8_t> bytes =
            ReadEntry(file, package::SectionEntry(package, package::Section::Background), &problem);
        if (bytes.empty()) throw package::PackageError("the background picture " + problem);
        gfx::codec::DecodeResult picture = gfx::codec::DecodePicture(bytes, t.BackgroundExt);
        if (!picture)
            throw package::PackageError("the background picture (" + t.BackgroundExt + ") does not decode: " +
                                        picture.error());
        backgroundPicture_ = std::move(picture.value().bitmap);
    }
    // This runs after backgroundPicture_ is set because SourcesFor hands the painter a pointer to
    // it; the returned colour is what DecodeItem later passes to PrepareGifPicture.
    windowColour_ =
        compose::PaintInitialBackground(screens_[0].background, settings_, SourcesFor(screens_[0]), random_);

    if (t.LogoStoredSize > 0) {
        // The show goes on without a logo that does not come out or decode.
        std::string problem;
        const std::vector<uint8_t> bytes =
            ReadEntry(file, package::SectionEntry(package, package::Section::Logo), &problem);
        std::optional<gfx::Bitmap32> logo;
        if (!bytes.empty())
            logo = compose::LoadLogo(bytes, t.LogoExt, compose::ColorRef(t.LogoTransparentColor),
                                     platform_.systemColours);
        if (logo) {
            logo_ = compose::Logo{std::move(*logo), {t.LogoPosition, t.LogoMarginX, t.LogoMarginY}};
        } else {
            // For example "the logo (.BMP) is empty; the frames show none" when the entry has size
            // 0.
            notes_.push_back("the logo (" + t.LogoExt + ") " + (bytes.empty() ? problem : "does not decode") +
                             "; the frames show none");
        }
    }
}

int SlideComposer::AddScreen(const Screen& screen) {
    ScreenState added{screen.width, screen.height, screen.dpi, screen.desktop, gfx::Bitmap32(screen.width, screen.height)};
    compose::PaintBackground(added.background, settings_, SourcesFor(added));
    screens_.push_back(std::move(added));
    // The returned index is the screen number that the composing methods take.
    return int(screens_.size()) - 1;
}

void SlideComposer::ReplaceScreens(const std::vector<Screen>& screens) {
    if (screens.empty()) throw std::invalid_argument("a composer needs a screen");
    // The new states are built apart and swapped in at the end, so a throw while building leaves
    // the old screens in place.
    std::vector<ScreenState> replaced;
    for (const Screen& screen : screens) {
        ScreenState state{screen.width, screen.height, screen.dpi, screen.desktop,
                          gfx::Bitmap32(screen.width, screen.height)};
        compose::PaintBackground(state.background, settings_, SourcesFor(state));
        replaced.push_back(std::move(state));
    }
    screens_ = std::move(replaced);
}

compose::BackgroundSources SlideComposer::SourcesFor(const ScreenState& screen) const {
    // A null picture pointer tells the painter there is no background picture.
    return {screen.desktop, backgroundPicture_ ? &*backgroundPicture_ : nullptr, platform_.systemColours};
}

std::optional<SlideComposer::Picture> SlideComposer::DecodeItem(const package::TSCItemInfo& item,
                                                                const std::vector<uint8_t>& bytes, bool isGif,
                                                                const ScreenState& screen,
                                                                const std::atomic<bool>* cancel,
                                                                std::string& failure) {
    // Only the low three bits of ImageFlags reach preparation.
    const unsigned flags = unsigned(item.ImageFlags) & 7u;
    if (isGif) {
        // The first frame as the animation composes it; it stays see-through where the GIF is
        // transparent, as the animation's later frames do.
        if (auto gif = gfx::codec::GifAnimation::Open(bytes)) {
            // Frame 0 and the GIF's own size are taken from the animation before it moves into
            // picture.gif.
            gfx::Bitmap32 first = gif->ComposeFrame(0);
            Picture picture{compose::PrepareGifPicture(std::move(first), gif->transparent(), windowColour_, flags,
                                                       platform_.systemColours),
                            true, gif->width(), gif->height(), {}};
            picture.gif.emplace(std::move(gif).value());
            return picture;
        }
        // A file named .gif that holds another format shows as the still picture it is.
    }
    const int sizeMode = SizeModeOf(item, package_.Trailer);
    gfx::codec::DecodeOptions options = DecodeOptionsFor(sizeMode, screen.width, screen.height);
    // sparePicture_ is offered to the decoder as a buffer to reuse, and cancel is passed on to it.
    options.recycled = &sparePicture_;
    options.cancel = cancel;
    gfx::codec::DecodeResult decoded = gfx::codec::DecodePicture(bytes, item.Ext, options);
    if (!decoded) {
        failure = "does not decode: " + decoded.error();
        return std::nullopt;
    }
    // Read before PreparePicture takes the decoded result.
    const int ownWidth = decoded.value().fullWidth, ownHeight = decoded.value().fullHeight;
    return Picture{compose::PreparePicture(std::move(decoded.value()), flags), false, ownWidth, ownHeight, {}};
}

compose::FrameRequest SlideComposer::ScreenRequest(const ScreenState& screen) const {
    compose::FrameRequest r;
    r.width = screen.width;
    r.height = screen.height;
    r.background = &screen.background;
    r.logo = logo_ ? &*logo_ : nullptr;
    // The request points at the screen's background and the composer's logo, so it is valid only
    // while both stay unchanged.
    r.text = {platform_.renderer, platform_.systemColours, screen.dpi};
    return r;
}

compose::FrameRequest SlideComposer::RequestFor(const ScreenState& screen, const package::TSCItemInfo& item,
                                                const compose::OverlayText& caption, const gfx::Bitmap32* mask,
                                                bool isGif) const {
    compose::FrameRequest r = ScreenRequest(screen);
    r.isGif = isGif;
    r.sizeMode = SizeModeOf(item, package_.Trailer);
    r.mask = mask;
    // An empty caption text means the item has no caption, and the request then carries none.
    r.caption = caption.text.empty() ? nullptr : &caption;
    return r;
}

ItemOutcome SlideComposer::Compose(int index, const std::atomic<bool>* cancel, int screen) {
    // Composes with the default look and drops any drift.
    return ComposeWithLook(index, FrameLook{}, cancel, screen).item;
}

LookOutcome SlideComposer::ComposeWithLook(int index, const FrameLook& look, const std::atomic<bool>* cancel,
                                           int screenNumber) {
    LookOutcome result;
    ScreenState& screen = screens_[size_t(screenNumber)];
    ItemOutcome& out = result.item;
    const int count = int(package_.ItemInfos.size());
    if (index < 0 || index >= count) {
        // For example "there is no item 5: the package has 1 item".
        out.failure = "there is no item " + std::to_string(index) + ": the package has " + std::to_string(count) +
                      (count == 1 ? " item" : " items");
        return result;
    }
    const package::TSCItemInfo& item = package_.ItemInfos[size_t(index)];
    const ItemKind kind = KindOfExtension(item.Ext);
    // A video is refused before the background is renewed, so its screen keeps the background it
    // had.
    if (kind == ItemKind::kVideo) {
        out.failure = "item " + std::to_string(index) + " is a video; nothing to render";
        return result;
    }

    // The background is renewed before the item is read, so a later failure still leaves the
    // screen with the renewed background.
    compose::RenewBackground(screen.background, settings_, SourcesFor(screen), random_);

    const std::string name = ItemName(index, item);
    std::string problem;
    const std::vector<uint8_t> bytes = ReadEntry(file_, package::ItemEntry(package_, size_t(index)), &problem);
    if (bytes.empty()) {
        out.failure = name + " " + problem;
        return result;
    }
    // problem now takes the decode failure, which is reported after the item's name.
    std::optional<Picture> picture = DecodeItem(item, bytes, kind == ItemKind::kGif, screen, cancel, problem);
    if (!picture) {
        out.failure = name + " " + problem;
        return result;
    }
    // Between the long steps too: a show that closes waits for its worker.
    auto cancelled = [&] {
        // On cancellation this clears any frame and drift, records the failure and returns a still
        // picture's bitmap to sparePicture_ for the next decode. It is checked after decoding,
        // before planning a drift and after building one.
        if (!cancel || !*cancel) return false;
        out.frame.reset();
        result.drift.reset();
        out.failure = name + ": no longer wanted";
        if (!picture->isGif) sparePicture_ = std::move(picture->bitmap);
        return true;
    };
    if (cancelled()) return result;

    // Notes about a mask that fails go into out.notes.
    std::optional<gfx::Bitmap32> mask = LoadItemMask(item, out.notes);
    const compose::OverlayText caption = CaptionOf(item);
    compose::FrameRequest request = RequestFor(screen, item, caption, mask ? &*mask : nullptr, picture->isGif);
    request.ownWidth = picture->ownWidth;
    request.ownHeight = picture->ownHeight;
    // The photo-frame look is for still pictures; GIFs show as they always have.
    gfx::Bitmap32 fill;
    // The blurred fill replaces the screen background in this request only; screen.background is
    // left as it was.
    if (look.blurFill && !picture->isGif) {
        fill = photoframe::BlurFill(picture->bitmap, screen.width, screen.height);
        request.background = &fill;
    }
    // std::exchange hands the spare frame buffer to ComposeFrame and leaves spareFrame_ empty, so
    // one buffer never backs two frames.
    out.frame = ItemFrame{compose::ComposeFrame(request, picture->bitmap, random_, std::exchange(spareFrame_, {})),
                          picture->isGif, {}, std::move(picture->gif)};
    // A GIF also gets a backdrop composed from the same request.
    if (picture->isGif) out.frame->gifBackdrop = compose::ComposeBackdrop(request);
    if (look.drift != photoframe::DriftStrength::kOff && !picture->isGif) {
        if (cancelled()) return result;
        photoframe::DriftRequest drift;
        drift.frameWidth = screen.width;
        drift.frameHeight = screen.height;
        drift.placement = out.frame->composed.placement;
        drift.pictureWidth = picture->ownWidth;
        drift.pictureHeight = picture->ownHeight;
        drift.strength = look.drift;
        drift.focus = look.focus;
        drift.reverse = look.reverse;
        drift.mayScroll = FitsIntoFrame(request.sizeMode);
        // PlanDrift may find no path, and then the result carries no drift.
        if (std::optional<photoframe::DriftPath> path = photoframe::PlanDrift(drift)) {
            result.drift.emplace(request, picture->bitmap, *path, cancel);
            if (cancelled()) return result;
            // The show starts the drift from the frame the transition reveals.
            result.drift->Render(0, out.frame->composed.frame);
        }
    }
    // The still picture's bitmap becomes the spare for the next decode; GIF bitmaps are not kept
    // as spares.
    if (!picture->isGif) sparePicture_ = std::move(picture->bitmap);
    return result;
}

// Composes two still pictures side by side on one screen. The background is renewed once for both
// pictures. Each item must exist and be of the picture kind, so GIF, video and Flash items are
// refused, and the first failure returns an outcome without a frame. Decoding cannot be cancelled
// here, and a blurred fill is sized to the item's half of the screen.
ItemOutcome SlideComposer::ComposePair(int first, int second, bool blurFill, int screenNumber) {
    ItemOutcome out;
    ScreenState& screen = screens_[size_t(screenNumber)];
    struct Side {
        std::optional<Picture> picture;
        compose::OverlayText caption;
        gfx::Bitmap32 fill;
        int sizeMode = 0;
    };
    Side sides[2];
    const int indices[2] = {first, second};
    compose::RenewBackground(screen.background, settings_, SourcesFor(screen), random_);
    for (int s = 0; s < 2; ++s) {
        const int index = indices[s];
        if (index < 0 || index >= int(package_.ItemInfos.size())) {
            out.failure = "there is no item " + std::to_string(index);
            return out;
        }
        const package::TSCItemInfo& item = package_.ItemInfos[size_t(index)];
        if (KindOfExtension(item.Ext) != ItemKind::kPicture) {
            out.failure = ItemName(index, item) + " is no still picture; only those pair";
            return out;
        }
        std::string problem;
        const std::vector<uint8_t> bytes = ReadEntry(file_, package::ItemEntry(package_, size_t(index)), &problem);
        // With empty bytes the decode is skipped and problem keeps the reason from ReadEntry.
        if (!bytes.empty()) sides[s].picture = DecodeItem(item, bytes, false, screen, nullptr, problem);
        if (!sides[s].picture) {
            out.failure = ItemName(index, item) + " " + problem;
            return out;
        }
        sides[s].caption = CaptionOf(item);
        sides[s].sizeMode = SizeModeOf(item, package_.Trailer);
        const gfx::Rect half = s == 0 ? photoframe::LeftHalf(screen.width, screen.height)
                                      : photoframe::RightHalf(screen.width, screen.height);
        if (blurFill) sides[s].fill = photoframe::BlurFill(sides[s].picture->bitmap, half.width(), half.height());
    }
    const compose::FrameRequest frame = ScreenRequest(screen);
    photoframe::PairSide pair[2];
    for (int s = 0; s < 2; ++s) {
        const Side& side = sides[s];
        // The sides own the bitmaps, captions and fills these pointers refer to, and they outlive
        // the ComposePair call below.
        pair[s] = {&side.picture->bitmap, side.picture->ownWidth, side.picture->ownHeight, side.sizeMode,
                   side.caption.text.empty() ? nullptr : &side.caption, blurFill ? &side.fill : nullptr};
    }
    photoframe::ComposedPair composed = photoframe::ComposePair(frame, pair[0], pair[1], random_);
    // The left picture's placement stands for the placement of the pair.
    out.frame = ItemFrame{compose::ComposedFrame{std::move(composed.frame), composed.leftPlacement}, false, {}, {}};
    return out;
}

std::optional<gfx::Bitmap32> SlideComposer::LoadItemMask(const package::TSCItemInfo& item,
                                                         std::vector<std::string>& notes) {
    // A negative or out-of-range MaskIndex means the item has no mask, and nothing is returned.
    if (item.MaskIndex < 0 || size_t(item.MaskIndex) >= package_.MaskInfos.size()) return std::nullopt;
    // A mask that does not come out or decode hides the picture: its layer stays black.
    std::string problem;
    const size_t m = size_t(item.MaskIndex);
    const std::vector<uint8_t> maskBytes = ReadEntry(file_, package::MaskEntry(package_, m), &problem);
    std::optional<gfx::Bitmap32> mask = compose::LoadMask(maskBytes, package_.MaskInfos[m].Kind);
    // The note reads for instance "mask 2 is empty; the picture is hidden", and the empty mask is
    // still returned.
    if (mask->empty())
        notes.push_back("mask " + std::to_string(m) + " " + (maskBytes.empty() ? problem : "does not decode") +
                        "; the picture is hidden");
    return mask;
}

std::vector<gfx::Bitmap32> SlideComposer::ComposeVideoBackdrops() {
    // One draw of fresh colours, painted on every screen: the clip's screens look alike.
    if (compose::RenewBackground(screens_[0].background, settings_, SourcesFor(screens_[0]), random_)) {
        for (size_t s = 1; s < screens_.size(); ++s)
            compose::PaintBackground(screens_[s].background, settings_, SourcesFor(screens_[s]));
    }
    std::vector<gfx::Bitmap32> frames;
    for (const ScreenState& screen : screens_) {
        // Each frame is a copy of the background, so stamping the logo leaves the stored
        // background without it.
        gfx::Bitmap32 frame = screen.background;
        if (logo_) compose::StampLogo(frame, *logo_);
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace slide
