#include "gfx/slide/slide_composer.h"

#include "common/package/entries.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/gif_animation.h"
#include "gfx/compose/loaders.h"
#include "gfx/slide/package_media.h"

namespace slide {

namespace {

// Large photos shrink while decoding when the size mode scales them down anyway.
gfx::codec::DecodeOptions DecodeOptionsFor(int sizeMode, int width, int height) {
    gfx::codec::DecodeOptions options;
    using Rule = gfx::codec::ShrinkHint::Rule;
    switch (sizeMode) {
        case compose::kSizeStretch: options.shrink = {Rule::kBothSides, width, height}; break;
        case compose::kSizeFit:
        case compose::kSizeFitBigCentred: options.shrink = {Rule::kEitherSide, width, height}; break;
        default: break;  // own-size and random places need the picture's own pixels and size
    }
    return options;
}

std::string ItemName(int index, const package::TSCItemInfo& item) {
    return "item " + std::to_string(index) + " (" + (item.Ext.empty() ? "no extension" : item.Ext) + ")";
}

}  // namespace

// The item's picture ready to be placed, with the size it has in its file.
struct SlideComposer::Picture {
    gfx::Bitmap32 bitmap;
    bool isGif = false;
    int ownWidth = 0;
    int ownHeight = 0;
    std::optional<gfx::codec::GifAnimation> gif;
};

SlideComposer::SlideComposer(const package::Package& package, const package::ByteSource& file, int width, int height,
                             Platform platform, common::RandomSource& random)
    : package_(package), file_(file), width_(width), height_(height), platform_(std::move(platform)),
      random_(random), settings_(BackgroundSettingsOf(package.Trailer)), background_(width, height) {
    const package::TSCFixedSizeInfo& t = package.Trailer;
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
    const compose::BackgroundSources sources{platform_.desktop, backgroundPicture_ ? &*backgroundPicture_ : nullptr,
                                             platform_.systemColours};
    windowColour_ = compose::PaintInitialBackground(background_, settings_, sources, random_);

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
            notes_.push_back("the logo (" + t.LogoExt + ") " + (bytes.empty() ? problem : "does not decode") +
                             "; the frames show none");
        }
    }
}

std::optional<SlideComposer::Picture> SlideComposer::DecodeItem(const package::TSCItemInfo& item,
                                                                const std::vector<uint8_t>& bytes, bool isGif,
                                                                const std::atomic<bool>* cancel,
                                                                std::string& failure) {
    const unsigned flags = unsigned(item.ImageFlags) & 7u;
    if (isGif) {
        // The first frame as the animation composes it; it stays see-through where the GIF is
        // transparent, as the animation's later frames do.
        if (auto gif = gfx::codec::GifAnimation::Open(bytes)) {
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
    gfx::codec::DecodeOptions options = DecodeOptionsFor(sizeMode, width_, height_);
    options.recycled = &sparePicture_;
    options.cancel = cancel;
    gfx::codec::DecodeResult decoded = gfx::codec::DecodePicture(bytes, item.Ext, options);
    if (!decoded) {
        failure = "does not decode: " + decoded.error();
        return std::nullopt;
    }
    const int ownWidth = decoded.value().fullWidth, ownHeight = decoded.value().fullHeight;
    return Picture{compose::PreparePicture(std::move(decoded.value()), flags), false, ownWidth, ownHeight, {}};
}

compose::FrameRequest SlideComposer::RequestFor(const package::TSCItemInfo& item, const compose::OverlayText& caption,
                                                const gfx::Bitmap32* mask, bool isGif) const {
    compose::FrameRequest r;
    r.width = width_;
    r.height = height_;
    r.background = &background_;
    r.logo = logo_ ? &*logo_ : nullptr;
    r.text = {platform_.renderer, platform_.systemColours, platform_.dpi};
    r.isGif = isGif;
    r.sizeMode = SizeModeOf(item, package_.Trailer);
    r.mask = mask;
    r.caption = caption.text.empty() ? nullptr : &caption;
    return r;
}

ItemOutcome SlideComposer::Compose(int index, const std::atomic<bool>* cancel) {
    ItemOutcome out;
    const int count = int(package_.ItemInfos.size());
    if (index < 0 || index >= count) {
        out.failure = "there is no item " + std::to_string(index) + ": the package has " + std::to_string(count) +
                      (count == 1 ? " item" : " items");
        return out;
    }
    const package::TSCItemInfo& item = package_.ItemInfos[size_t(index)];
    const ItemKind kind = KindOfExtension(item.Ext);
    if (kind == ItemKind::kVideo) {
        out.failure = "item " + std::to_string(index) + " is a video; nothing to render";
        return out;
    }

    const compose::BackgroundSources sources{platform_.desktop, backgroundPicture_ ? &*backgroundPicture_ : nullptr,
                                             platform_.systemColours};
    compose::RenewBackground(background_, settings_, sources, random_);

    const std::string name = ItemName(index, item);
    std::string problem;
    const std::vector<uint8_t> bytes = ReadEntry(file_, package::ItemEntry(package_, size_t(index)), &problem);
    if (bytes.empty()) {
        out.failure = name + " " + problem;
        return out;
    }
    std::optional<Picture> picture = DecodeItem(item, bytes, kind == ItemKind::kGif, cancel, problem);
    if (!picture) {
        out.failure = name + " " + problem;
        return out;
    }

    std::optional<gfx::Bitmap32> mask;
    if (item.MaskIndex >= 0 && size_t(item.MaskIndex) < package_.MaskInfos.size()) {
        // A mask that does not come out or decode hides the picture: its layer stays black.
        const size_t m = size_t(item.MaskIndex);
        const std::vector<uint8_t> maskBytes = ReadEntry(file_, package::MaskEntry(package_, m), &problem);
        mask = compose::LoadMask(maskBytes, package_.MaskInfos[m].Kind);
        if (mask->empty())
            out.notes.push_back("mask " + std::to_string(m) + " " + (maskBytes.empty() ? problem : "does not decode") +
                                "; the picture is hidden");
    }

    const compose::OverlayText caption = CaptionOf(item);
    compose::FrameRequest request = RequestFor(item, caption, mask ? &*mask : nullptr, picture->isGif);
    request.ownWidth = picture->ownWidth;
    request.ownHeight = picture->ownHeight;
    out.frame = ItemFrame{compose::ComposeFrame(request, picture->bitmap, random_, std::exchange(spareFrame_, {})),
                          picture->isGif, {}, std::move(picture->gif)};
    if (picture->isGif) out.frame->gifBackdrop = compose::ComposeBackdrop(request);
    if (!picture->isGif) sparePicture_ = std::move(picture->bitmap);
    return out;
}

gfx::Bitmap32 SlideComposer::ComposeVideoBackdrop() {
    const compose::BackgroundSources sources{platform_.desktop, backgroundPicture_ ? &*backgroundPicture_ : nullptr,
                                             platform_.systemColours};
    compose::RenewBackground(background_, settings_, sources, random_);
    gfx::Bitmap32 frame = background_;
    if (logo_) compose::StampLogo(frame, *logo_);
    return frame;
}

}  // namespace slide
