#pragma once
// Decoding a picture file into a gfx::Bitmap32.
//
// Pixels come out upright and with straight (not premultiplied) alpha: 0xAARRGGBB where RGB is the
// colour itself whatever the alpha. Formats without transparency give alpha 255 everywhere; fully
// transparent pixels (alpha 0) are transparent black, 0x00000000, so their colour never leaks.
//
// Choosing the decoder: the extension names the format the caller expects (compared without case;
// ".jpg/.jpeg/.jpe/.jfif", ".png", ".tif/.tiff", ".gif", ".bmp/.dib/.rle", ".ico/.cur",
// ".wmf/.emf"). When the first bytes carry that format's signature, it decodes. When they do not,
// or the extension is unknown, the signature decides: files often arrive renamed (a ".jpg" that is
// a PNG still shows). A file whose signature names no format goes to the extension's decoder
// (a packed DIB has no signature); with neither, the result is "unsupported format".
//
// Failures are results, never crashes: truncated or damaged files, sizes that disagree with the
// data and declared sizes above DecodeOptions::maxPixels all give an error naming the problem.
//
// Memory: decoding one picture uses at most its bitmap (4 bytes per pixel, at most maxPixels) plus
// DecodeOptions::kWorkingBytes of decoder buffers. Beyond kAlwaysPlausiblePixels, a declared size
// must be one the file's bytes can fill at the best compression its format has (deflate 1032 bytes
// per byte, LZW 2800, PackBits 64, JPEG 512 pixels, RLE bitmaps 256 pixels, fax one row per bit);
// a small file that declares a huge picture is refused before anything of that size is allocated.
// ICO and Windows metafiles decode only in the Windows build, through the system.

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/files/file_path.h"
#include "gfx/bitmap32.h"
#include "gfx/codec/result.h"

namespace gfx::codec {

enum class PictureFormat { kUnknown, kJpeg, kPng, kTiff, kGif, kBmp, kIcon, kMetafile };

// "JPEG", "PNG", ... for messages.
const char* FormatName(PictureFormat format);

// The format an extension (with or without the dot, any case) names; kUnknown when none.
PictureFormat FormatFromExtension(std::string_view extension);
// The format whose signature starts the bytes; kUnknown when none does.
PictureFormat SniffFormat(std::span<const uint8_t> bytes);

// Lets a decoder that can shrink while decoding (JPEG: by 1/2, 1/4 or 1/8) skip detail the screen
// will not show. It takes the strongest shrink whose upright result still reaches width x height
// by the rule; formats that cannot shrink decode at full size.
struct ShrinkHint {
    enum class Rule {
        kNone,        // full size
        kBothSides,   // result width >= width and height >= height (stretching over an area)
        kEitherSide,  // result width >= width or height >= height: the picture fitted into
                      // width x height, aspect kept, is never larger than the result
    };
    Rule rule = Rule::kNone;
    int width = 0;
    int height = 0;
};

struct DecodeOptions {
    // 128 Mpixel: a 512 MB bitmap, far above any photo, far below what breaks the process. The
    // declared size is checked before anything of that size is allocated.
    static constexpr uint64_t kDefaultMaxPixels = uint64_t(1) << 27;

    // Declared sizes up to 4 Mpixel (a 16 MB bitmap) are always taken at their word; larger ones
    // must be fillable by the data (see above).
    static constexpr uint64_t kAlwaysPlausiblePixels = uint64_t(1) << 22;
    // Decoder buffers besides the bitmap: strips, coefficients, the frames of an animation.
    static constexpr uint64_t kWorkingBytes = uint64_t(256) << 20;

    uint64_t maxPixels = kDefaultMaxPixels;
    ShrinkHint shrink;
    // A bitmap whose memory the result may take over (the JPEG decoder does; the bitmap is then
    // left empty). Handing back the last picture's bitmap keeps a series of photos from
    // allocating, and touching for the first time, a new buffer of tens of megabytes each.
    Bitmap32* recycled = nullptr;
    // Turns true when the picture is no longer wanted: a decoder that watches it (JPEG) stops at
    // its next band of rows with the error "cancelled".
    const std::atomic<bool>* cancel = nullptr;
};

struct Picture {
    Bitmap32 bitmap;  // upright (EXIF and TIFF orientation applied), straight alpha
    PictureFormat format = PictureFormat::kUnknown;
    // The upright size at full scale; differs from the bitmap's only when a shrink hint applied.
    int fullWidth = 0;
    int fullHeight = 0;
};

using DecodeResult = Result<Picture>;

// Decodes bytes; `extension` is the hint described above (may be empty).
DecodeResult DecodePicture(std::span<const uint8_t> bytes, std::string_view extension,
                           const DecodeOptions& options = {});
// Reads and decodes a file; the hint is the path's extension. Errors start with the path.
DecodeResult DecodePictureFile(const common::FilePath& path, const DecodeOptions& options = {});

}  // namespace gfx::codec
