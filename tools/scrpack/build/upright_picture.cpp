/*
 * Finds the turn a picture file asks for and stores the picture upright. StoreUpright takes the
 * file's own JPEG EXIF or TIFF turn, or else a caller-given one. It turns a JPEG losslessly when
 * it can, otherwise by decoding and encoding again at `quality`, and rewrites a TIFF as PNG. No
 * result means there is nothing to turn; a result with `problem` set means the turn failed.
 */
#include "upright_picture.h"

#include <algorithm>

#include "gfx/codec/decode.h"
#include "gfx/codec/exif.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/orientation.h"
#include "gfx/codec/photo/jpeg_upright.h"
#include "gfx/codec/png_encoder.h"

namespace scrpack {

namespace {

int TiffOrientation(std::span<const uint8_t> bytes) {
    const std::optional<gfx::codec::detail::OrientationEntry> entry = gfx::codec::detail::FindTiffOrientation(bytes);
    return entry ? gfx::codec::detail::NormaliseOrientation(entry->value) : 1;
}

bool Opaque(const gfx::Bitmap32& b) {
    const gfx::Pixel* p = b.data();
    return std::all_of(p, p + size_t(b.width()) * size_t(b.height()), [](gfx::Pixel px) { return gfx::AlphaOf(px) == 255; });
}

UprightPicture Failed(const std::string& problem) {
    UprightPicture out;
    out.problem = problem;
    return out;
}

UprightPicture TurnJpeg(std::span<const uint8_t> bytes, int quality, int orientation, bool ownOrientation) {
    gfx::codec::Result<std::vector<uint8_t>> turned =
        gfx::codec::TurnJpegLosslessly(bytes, orientation, gfx::codec::DecodeOptions::kDefaultMaxPixels);
    if (turned) return {std::move(turned.value()), ".jpg", true, {}};
    // When the lossless turn is refused, the picture is decoded and encoded again at `quality`,
    // and the result is marked not lossless.
    gfx::codec::DecodeResult decoded = gfx::codec::DecodePicture(bytes, ".jpg");
    if (!decoded) return Failed(decoded.error());
    // The decoder applies only the file's own turn.
    const gfx::Bitmap32 upright =
        ownOrientation ? std::move(decoded->bitmap) : gfx::codec::detail::Reorient(decoded->bitmap, orientation);
    return {gfx::codec::EncodeJpeg(upright, quality), ".jpg", false, {}};
}

UprightPicture TurnTiff(std::span<const uint8_t> bytes) {
    gfx::codec::DecodeResult decoded = gfx::codec::DecodePicture(bytes, ".tif");
    if (!decoded) return Failed(decoded.error());
    const gfx::Bitmap32& b = decoded->bitmap;
    // The alpha channel is dropped only when every pixel is fully opaque; either way PNG keeps the
    // pixels exactly, so the result counts as lossless.
    return {gfx::codec::EncodePng(b, Opaque(b) ? gfx::codec::PngChannels::kRgb : gfx::codec::PngChannels::kRgba), ".png",
            true, {}};
}

}  // namespace

int StoredOrientation(std::span<const uint8_t> bytes) {
    switch (gfx::codec::SniffFormat(bytes)) {
        case gfx::codec::PictureFormat::kJpeg: return gfx::codec::JpegOrientation(bytes);
        case gfx::codec::PictureFormat::kTiff: return TiffOrientation(bytes);
        default: return 1;
    }
}

bool MayAskForTurn(std::span<const uint8_t> head) {
    const gfx::codec::PictureFormat format = gfx::codec::SniffFormat(head);
    return format == gfx::codec::PictureFormat::kTiff ||
           (format == gfx::codec::PictureFormat::kJpeg && gfx::codec::JpegOrientation(head) != 1);
}

std::optional<UprightPicture> StoreUpright(std::span<const uint8_t> bytes, int quality, int orientation) {
    const int own = StoredOrientation(bytes);
    const int turn = own != 1 ? own : gfx::codec::detail::NormaliseOrientation(orientation);
    // The file's own turn wins, and the given orientation is used only when the file asks for
    // none. For example, a preview JPEG with no turn of its own, passed a RAW's orientation, is
    // turned by that orientation.
    if (turn == 1) return std::nullopt;
    switch (gfx::codec::SniffFormat(bytes)) {
        case gfx::codec::PictureFormat::kJpeg: return TurnJpeg(bytes, quality, turn, own != 1);
        // TurnTiff relies on the decoder's own turn, so a TIFF with no tag of its own is left as
        // it is even when `orientation` asks for a turn.
        case gfx::codec::PictureFormat::kTiff: return own != 1 ? std::optional(TurnTiff(bytes)) : std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace scrpack
