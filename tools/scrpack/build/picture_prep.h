#pragma once
// What the builder does with a picture item's bytes: decode them once, to refuse a picture the
// saver could not show, and fit a large one to the screen.
//
// Fitting decodes (EXIF orientation applied), reduces the picture into the fit size with the
// project's own stretch (box-averaged where it shrinks more than twice, bilinear otherwise) and
// encodes it again: as JPEG at the given quality, or as PNG when it has transparent pixels. A
// picture no larger than the fit size, a GIF and anything else that is not a still picture are
// left as they are.
//
// A picture that asks its viewers to turn it (EXIF or TIFF orientation) is stored turned instead
// (upright_picture.h), whether it is fitted or not.
//
// Photos in formats the saver cannot show (HEIC, AVIF, WebP, JPEG XL) are always converted, fitted
// or not: a still to JPEG at the quality (PNG when it has transparent pixels), an animated WebP to
// an animated GIF through scrpack's GIF writer. A camera RAW gives its preview JPEG (raw_preview.h),
// turned upright, stored as it is or fitted. An animation with transparent pixels is refused: a
// GIF item here is opaque, so it could not show them as they are.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/scrpack/manifest/manifest.h"
#include "tools/scrpack/manifest/media_kinds.h"

namespace scrpack {

struct PictureWork {
    bool check = true;  // decode to see that the saver can show it
    std::optional<FitTarget> fit;
    int quality = 90;
    // Still pictures: measure the size they show at and where their detail is (for the
    // photo-frame entry); the manifest's focus point, when given, is kept instead.
    bool measure = false;
};

struct PreparedPicture {
    std::string problem;          // why it does not decode; empty when it does (or was not tried)
    std::vector<uint8_t> fitted;  // the fitted or converted picture; empty when the original stays
    std::string fittedExt;        // ".jpg", ".png" or ".gif" with `fitted`
    int width = 0, height = 0;    // size of the fitted picture
    bool converted = false;       // `fitted` replaces a file the saver cannot show, whatever its size
    bool resized = false;         // `fitted` is the picture reduced into the fit size
    bool turned = false;          // `fitted` replaces a file that is not stored upright, whatever its size
    // Measured: the size the saver shows it at (upright, fitted) and where its detail is.
    int shownWidth = 0, shownHeight = 0;
    std::optional<FocusPoint> focus;
};

// Whether the item's kind is decoded at all (pictures and GIFs).
bool IsDecodedKind(MediaKind kind);

PreparedPicture PreparePicture(std::span<const uint8_t> bytes, std::string_view ext, MediaKind kind,
                               const PictureWork& work);

// The largest size of the picture's aspect that fits the box, each side at least 1.
FitTarget FittedSize(int width, int height, FitTarget box);

}  // namespace scrpack
