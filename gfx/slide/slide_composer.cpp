#include "gfx/slide/slide_composer.h"

#include "common/package/entries.h"
#include "gfx/codec/decode.h"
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

bool HasTransparentPixel(const gfx::Bitmap32& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (gfx::AlphaOf(bitmap.at(x, y)) == 0) return true;
    return false;
}

}  // namespace

SlideComposer::SlideComposer(const package::Package& package, const package::ByteSource& file, int width, int height,
                             Platform platform, common::RandomSource& random)
    : package_(package), file_(file), width_(width), height_(height), platform_(std::move(platform)),
      random_(random), settings_(BackgroundSettingsOf(package.Trailer)), background_(width, height) {
    const package::TSCFixedSizeInfo& t = package.Trailer;
    if (t.BackgroundSize > 0) {
        const std::vector<uint8_t> bytes =
            ReadEntry(file, package::SectionEntry(package, package::Section::Background));
        gfx::codec::DecodeResult picture = gfx::codec::DecodePicture(bytes, t.BackgroundExt);
        if (!picture) throw package::PackageError("the background picture does not decode");
        backgroundPicture_ = std::move(picture.value().bitmap);
    }
    const compose::BackgroundSources sources{platform_.desktop, backgroundPicture_ ? &*backgroundPicture_ : nullptr,
                                             platform_.systemColours};
    windowColour_ = compose::PaintInitialBackground(background_, settings_, sources, random_);

    if (t.LogoSize > 0) {
        const std::vector<uint8_t> bytes = ReadEntry(file, package::SectionEntry(package, package::Section::Logo));
        if (std::optional<gfx::Bitmap32> logo = compose::LoadLogo(
                bytes, t.LogoExt, compose::ColorRef(t.LogoTransparentColor),
                platform_.systemColours)) {
            logo_ = compose::Logo{std::move(*logo),
                                  {t.LogoPosition, t.LogoMarginX, t.LogoMarginY}};
        }
    }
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

std::optional<ItemFrame> SlideComposer::ComposeItem(int index) {
    if (index < 0 || size_t(index) >= package_.ItemInfos.size()) return std::nullopt;
    const package::TSCItemInfo& item = package_.ItemInfos[size_t(index)];
    const ItemKind kind = KindOfExtension(item.Ext);
    if (kind == ItemKind::kVideo) return std::nullopt;

    const compose::BackgroundSources sources{platform_.desktop, backgroundPicture_ ? &*backgroundPicture_ : nullptr,
                                             platform_.systemColours};
    compose::RenewBackground(background_, settings_, sources, random_);

    const std::vector<uint8_t> bytes = ReadEntry(file_, package::ItemEntry(package_, size_t(index)));
    if (bytes.empty()) return std::nullopt;
    const bool isGif = kind == ItemKind::kGif;
    const int sizeMode = SizeModeOf(item, package_.Trailer);
    gfx::codec::DecodeResult decoded = gfx::codec::DecodePicture(
        bytes, item.Ext, isGif ? gfx::codec::DecodeOptions{} : DecodeOptionsFor(sizeMode, width_, height_));
    if (!decoded) return std::nullopt;

    const unsigned flags = unsigned(item.ImageFlags) & 7u;
    gfx::Bitmap32 picture;
    if (isGif) {
        gfx::Bitmap32& first = decoded.value().bitmap;
        const bool transparent = HasTransparentPixel(first);
        picture = compose::PrepareGifPicture(std::move(first), transparent, windowColour_, flags,
                                             platform_.systemColours);
    } else {
        picture = compose::PreparePicture(std::move(decoded.value()), flags);
    }

    std::optional<gfx::Bitmap32> mask;
    if (item.MaskIndex >= 0 && size_t(item.MaskIndex) < package_.MaskInfos.size()) {
        const std::vector<uint8_t> maskBytes = ReadEntry(file_, package::MaskEntry(package_, size_t(item.MaskIndex)));
        mask = compose::LoadMask(maskBytes, package_.MaskInfos[size_t(item.MaskIndex)].Kind);
    }

    const compose::OverlayText caption = CaptionOf(item);
    const compose::FrameRequest request = RequestFor(item, caption, mask ? &*mask : nullptr, isGif);
    ItemFrame out{compose::ComposeFrame(request, picture, random_), isGif, {}};
    if (isGif) out.gifBackdrop = compose::ComposeBackdrop(request);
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
