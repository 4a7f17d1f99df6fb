#include "picture_prep.h"

#include <algorithm>
#include <cmath>

#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/png_encoder.h"
#include "gfx/stretch.h"

namespace scrpack {

namespace {

bool HasTransparency(const gfx::Bitmap32& bitmap) {
    const gfx::Pixel* p = bitmap.data();
    const size_t n = size_t(bitmap.width()) * size_t(bitmap.height());
    return std::any_of(p, p + n, [](gfx::Pixel px) { return gfx::AlphaOf(px) != 255; });
}

}  // namespace

bool IsDecodedKind(MediaKind kind) { return kind == MediaKind::kPicture || kind == MediaKind::kGif; }

FitTarget FittedSize(int width, int height, FitTarget box) {
    const double scale = std::min(double(box.width) / width, double(box.height) / height);
    FitTarget out{int(std::lround(width * scale)), int(std::lround(height * scale))};
    out.width = std::clamp(out.width, 1, box.width);
    out.height = std::clamp(out.height, 1, box.height);
    return out;
}

PreparedPicture PreparePicture(std::span<const uint8_t> bytes, std::string_view ext, MediaKind kind,
                               const PictureWork& work) {
    PreparedPicture out;
    const bool fit = work.fit && kind == MediaKind::kPicture;
    if (!IsDecodedKind(kind) || (!work.check && !fit)) return out;

    gfx::codec::DecodeOptions options;
    using Rule = gfx::codec::ShrinkHint::Rule;
    // Only the check: JPEGs decode at an eighth of their size, which still reads every bit of the
    // picture's data (the library finds damage there just the same) at a fraction of the work.
    // Fitting: the strongest shrink that still leaves at least the fit size to reduce from.
    options.shrink = fit ? gfx::codec::ShrinkHint{Rule::kEitherSide, work.fit->width, work.fit->height}
                         : gfx::codec::ShrinkHint{Rule::kEitherSide, 1, 1};
    gfx::codec::DecodeResult decoded = gfx::codec::DecodePicture(bytes, ext, options);
    if (!decoded) {
        out.problem = decoded.error();
        return out;
    }
    if (!fit) return out;
    const gfx::codec::Picture& picture = decoded.value();
    if (picture.fullWidth <= work.fit->width && picture.fullHeight <= work.fit->height) return out;

    const gfx::Bitmap32& source = picture.bitmap;
    const FitTarget size = FittedSize(picture.fullWidth, picture.fullHeight, *work.fit);
    gfx::Bitmap32 fitted(size.width, size.height, 0);
    gfx::Stretch(fitted, fitted.bounds(), source, source.bounds());
    if (HasTransparency(fitted)) {
        out.fitted = gfx::codec::EncodePng(fitted, gfx::codec::PngChannels::kRgba);
        out.fittedExt = ".png";
    } else {
        out.fitted = gfx::codec::EncodeJpeg(fitted, work.quality);
        out.fittedExt = ".jpg";
    }
    out.width = size.width;
    out.height = size.height;
    return out;
}

}  // namespace scrpack
