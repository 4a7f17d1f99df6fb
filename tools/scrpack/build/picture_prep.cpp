#include "picture_prep.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/orientation.h"
#include "gfx/codec/photo/jpeg_upright.h"
#include "gfx/codec/photo/photo_decode.h"
#include "gfx/codec/photo/raw_preview.h"
#include "gfx/codec/png_encoder.h"
#include "gfx/photoframe/saliency.h"
#include "gfx/stretch.h"
#include "tools/scrpack/render/gif_encoder.h"
#include "upright_picture.h"

namespace scrpack {

namespace {

// Pictures are measured from a copy decoded at least this large (JPEGs shrink while decoding).
constexpr int kMeasureSide = 512;

bool HasTransparency(const gfx::Bitmap32& bitmap) {
    const gfx::Pixel* p = bitmap.data();
    const size_t n = size_t(bitmap.width()) * size_t(bitmap.height());
    return std::any_of(p, p + n, [](gfx::Pixel px) { return gfx::AlphaOf(px) != 255; });
}

// The picture reduced into the fit size when it is larger; as it is otherwise.
gfx::Bitmap32 FitInto(gfx::Bitmap32 picture, const std::optional<FitTarget>& fit) {
    if (!fit || (picture.width() <= fit->width && picture.height() <= fit->height)) return picture;
    const FitTarget size = FittedSize(picture.width(), picture.height(), *fit);
    gfx::Bitmap32 fitted(size.width, size.height, 0);
    gfx::Stretch(fitted, fitted.bounds(), picture, picture.bounds());
    return fitted;
}

void EncodeStill(const gfx::Bitmap32& picture, int quality, PreparedPicture& out) {
    if (HasTransparency(picture)) {
        out.fitted = gfx::codec::EncodePng(picture, gfx::codec::PngChannels::kRgba);
        out.fittedExt = ".png";
    } else {
        out.fitted = gfx::codec::EncodeJpeg(picture, quality);
        out.fittedExt = ".jpg";
    }
    out.width = picture.width();
    out.height = picture.height();
}

// GIF frame delays are hundredths of a second; viewers stretch delays under two of them to a tenth
// of a second, so those keep two.
int DelayCs(int durationMs) { return std::max(2, (durationMs + 5) / 10); }

void ConvertAnimation(std::span<const uint8_t> bytes, const PictureWork& work, PreparedPicture& out) {
    std::unique_ptr<GifEncoder> gif;
    std::string refused;
    const gfx::codec::Result<gfx::codec::AnimationInfo> info =
        gfx::codec::DecodeAnimation(bytes, {}, [&](const gfx::Bitmap32& frame, int durationMs) {
            if (!refused.empty()) return;
            if (HasTransparency(frame)) {
                refused = "an animation with transparent pixels cannot become a GIF item without losing them";
                return;
            }
            gfx::Bitmap32 fitted = FitInto(frame, work.fit);
            if (!gif) gif = std::make_unique<GifEncoder>(fitted.width(), fitted.height());
            gif->AddFrame(fitted, DelayCs(durationMs));
            out.width = fitted.width();
            out.height = fitted.height();
        });
    if (!info) {
        out.problem = info.error();
    } else if (!refused.empty()) {
        out.problem = "WebP: " + refused;
    } else {
        out.fitted = gif->Finish();
        out.fittedExt = ".gif";
        out.converted = true;
    }
}

// A converted photo shows at the size it is stored at; `picture` is it or a reduced copy.
void MeasureStored(const gfx::Bitmap32& picture, PreparedPicture& out) {
    out.shownWidth = out.width;
    out.shownHeight = out.height;
    const photoframe::PointF focus = photoframe::FindFocus(picture);
    out.focus = FocusPoint{focus.x, focus.y};
}

// A phone or camera format: always decoded and stored in a format the saver shows.
PreparedPicture ConvertPhoto(std::span<const uint8_t> bytes, std::string_view ext, const PictureWork& work) {
    PreparedPicture out;
    if (gfx::codec::IsAnimatedPhoto(bytes)) {
        ConvertAnimation(bytes, work, out);
        return out;
    }
    // Most phone photos need no colour conversion, reduction or transparency: their YCbCr goes
    // into the JPEG as it is, which saves two colour conversions and a full-size RGB copy.
    const gfx::codec::JpegPhotoWork direct{work.quality, work.fit ? work.fit->width : 0, work.fit ? work.fit->height : 0,
                                           work.measure ? kMeasureSide : 0, {}};
    if (std::optional<gfx::codec::JpegPhoto> jpeg = gfx::codec::PhotoToJpeg(bytes, ext, direct)) {
        out.fitted = std::move(jpeg->bytes);
        out.fittedExt = ".jpg";
        out.width = jpeg->width;
        out.height = jpeg->height;
        out.converted = true;
        if (work.measure) MeasureStored(jpeg->grey, out);
        return out;
    }
    gfx::codec::DecodeResult decoded = gfx::codec::DecodeAnyPicture(bytes, ext);
    if (!decoded) {
        out.problem = decoded.error();
        return out;
    }
    const gfx::Bitmap32 still = FitInto(std::move(decoded->bitmap), work.fit);
    EncodeStill(still, work.quality, out);
    out.converted = true;
    if (work.measure) MeasureStored(still, out);
    return out;
}

}  // namespace

bool IsDecodedKind(MediaKind kind) {
    return kind == MediaKind::kPicture || kind == MediaKind::kGif || kind == MediaKind::kPhoto;
}

FitTarget FittedSize(int width, int height, FitTarget box) {
    const double scale = std::min(double(box.width) / width, double(box.height) / height);
    FitTarget out{int(std::lround(width * scale)), int(std::lround(height * scale))};
    out.width = std::clamp(out.width, 1, box.width);
    out.height = std::clamp(out.height, 1, box.height);
    return out;
}

namespace {

// A picture the saver shows as it is: checked, measured and fitted as the work asks.
PreparedPicture PrepareShown(std::span<const uint8_t> bytes, std::string_view ext, MediaKind kind,
                             const PictureWork& work) {
    PreparedPicture out;
    const bool fit = work.fit && kind == MediaKind::kPicture;
    const bool measure = work.measure && kind == MediaKind::kPicture;
    if (!IsDecodedKind(kind) || (!work.check && !fit && !measure)) return out;

    gfx::codec::DecodeOptions options;
    using Rule = gfx::codec::ShrinkHint::Rule;
    // Only the check: JPEGs decode at an eighth of their size, which still reads every bit of the
    // picture's data (the library finds damage there just the same) at a fraction of the work.
    // Fitting: the strongest shrink that still leaves at least the fit size to reduce from.
    // Measuring: enough pixels for the focus measure to see the detail.
    options.shrink = fit       ? gfx::codec::ShrinkHint{Rule::kEitherSide, work.fit->width, work.fit->height}
                     : measure ? gfx::codec::ShrinkHint{Rule::kEitherSide, kMeasureSide, kMeasureSide}
                               : gfx::codec::ShrinkHint{Rule::kEitherSide, 1, 1};
    gfx::codec::DecodeResult decoded = gfx::codec::DecodePicture(bytes, ext, options);
    if (!decoded) {
        out.problem = decoded.error();
        return out;
    }
    const gfx::codec::Picture& picture = decoded.value();
    if (measure) {
        out.shownWidth = picture.fullWidth;
        out.shownHeight = picture.fullHeight;
        const photoframe::PointF focus = photoframe::FindFocus(picture.bitmap);
        out.focus = FocusPoint{focus.x, focus.y};
    }
    if (!fit) return out;
    if (picture.fullWidth <= work.fit->width && picture.fullHeight <= work.fit->height) return out;

    const gfx::Bitmap32& source = picture.bitmap;
    const FitTarget size = FittedSize(picture.fullWidth, picture.fullHeight, *work.fit);
    gfx::Bitmap32 fitted(size.width, size.height, 0);
    gfx::Stretch(fitted, fitted.bounds(), source, source.bounds());
    EncodeStill(fitted, work.quality, out);
    out.resized = true;
    out.shownWidth = size.width;
    out.shownHeight = size.height;
    return out;
}

// A fitted picture was decoded upright and is stored so; one stored as it is gets turned when it
// asks for a turn.
void KeepUpright(std::span<const uint8_t> bytes, int quality, PreparedPicture& out) {
    if (!out.problem.empty()) return;
    if (!out.fitted.empty()) {
        out.turned = StoredOrientation(bytes) != 1;
        return;
    }
    std::optional<UprightPicture> upright = StoreUpright(bytes, quality);
    if (!upright) return;
    if (!upright->problem.empty()) {
        out.problem = upright->problem;
        return;
    }
    out.fitted = std::move(upright->bytes);
    out.fittedExt = upright->ext;
    out.turned = true;
}

// A camera RAW gives its preview JPEG, turned upright first (the RAW may say the turn), then
// fitted and measured as any JPEG; unfitted, it is stored as the JPEG it is.
PreparedPicture ConvertRaw(std::span<const uint8_t> bytes, const PictureWork& work) {
    const gfx::codec::Result<gfx::codec::RawPreview> preview = gfx::codec::FindRawPreview(bytes);
    if (!preview) {
        PreparedPicture out;
        out.problem = preview.error();
        return out;
    }
    std::vector<uint8_t> jpeg(preview->jpeg.begin(), preview->jpeg.end());
    const int ownTurn = gfx::codec::JpegOrientation(jpeg);
    const int turn = ownTurn != 1 ? ownTurn : preview->orientation;
    if (std::optional<UprightPicture> upright = StoreUpright(jpeg, work.quality, preview->orientation)) {
        if (!upright->problem.empty()) {
            PreparedPicture out;
            out.problem = "camera RAW preview: " + upright->problem;
            return out;
        }
        jpeg = std::move(upright->bytes);
    }
    PreparedPicture out = PrepareShown(jpeg, ".jpg", MediaKind::kPicture, {true, work.fit, work.quality, work.measure});
    if (!out.problem.empty()) {
        out.problem = "camera RAW preview: " + out.problem;
        return out;
    }
    if (out.fitted.empty()) {
        const bool swap = gfx::codec::detail::OrientationSwapsAxes(turn);
        out.width = swap ? preview->height : preview->width;
        out.height = swap ? preview->width : preview->height;
        out.fitted = std::move(jpeg);
        out.fittedExt = ".jpg";
    }
    out.converted = true;
    return out;
}

}  // namespace

PreparedPicture PreparePicture(std::span<const uint8_t> bytes, std::string_view ext, MediaKind kind,
                               const PictureWork& work) {
    if (kind == MediaKind::kPhoto && gfx::codec::ChoosePhotoFormat(bytes, ext) == gfx::codec::PhotoFormat::kRaw) {
        return ConvertRaw(bytes, work);
    }
    if (kind == MediaKind::kPhoto) return ConvertPhoto(bytes, ext, work);
    PreparedPicture out = PrepareShown(bytes, ext, kind, work);
    if (kind == MediaKind::kPicture) KeepUpright(bytes, work.quality, out);
    return out;
}

}  // namespace scrpack
