#pragma once
// The builder's door to every picture it takes: the phone and camera formats the saver cannot show
// (HEIC/HEIF, AVIF, WebP still and animated, JPEG XL, camera RAW previews: raw_preview.h), decoded
// here, and everything else through DecodePicture. Pictures come out as DecodePicture's do: upright (the file's own turn applied),
// straight alpha, transparent pixels 0x00000000, colours converted from the file's colour profile
// into sRGB.
//
// The format is chosen as DecodePicture chooses: a known extension whose signature the bytes carry,
// else the signature, else the extension. A declared size above DecodeOptions::maxPixels is refused
// before any memory of that size is taken. A build without a format's library (the Windows build)
// refuses that format with "built without <format> support".

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/codec/decode.h"

namespace gfx::codec {

enum class PhotoFormat { kNone, kHeif, kWebp, kJpegXl, kRaw };

// "HEIC/AVIF", "WebP", "JPEG XL", "camera RAW" for messages.
const char* PhotoFormatName(PhotoFormat format);
// The photo format an extension names ("heic", ".AVIF", ...); kNone for every other.
PhotoFormat PhotoFormatFromExtension(std::string_view extension);
// The photo format whose signature starts the bytes; kNone when none does.
PhotoFormat SniffPhotoFormat(std::span<const uint8_t> bytes);
// The photo format the bytes decode as, by the rule above; kNone when they go to DecodePicture.
PhotoFormat ChoosePhotoFormat(std::span<const uint8_t> bytes, std::string_view extension);
// Whether this build carries the format's decoder.
bool PhotoFormatBuiltIn(PhotoFormat format);

// Whether the bytes are an animation with more than one frame (an animated WebP).
bool IsAnimatedPhoto(std::span<const uint8_t> bytes);

// Any picture the builder takes; for an animation, its first frame.
DecodeResult DecodeAnyPicture(std::span<const uint8_t> bytes, std::string_view extension,
                              const DecodeOptions& options = {});

// A still photo stored as a JPEG: its bytes and size.
struct JpegPhoto {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    Bitmap32 grey;  // with JpegPhotoWork::greySide: the photo's luma reduced, for measures
};

struct JpegPhotoWork {
    int quality = 90;
    // A photo larger than this (either side; 0 for no limit) has to be reduced: not taken here.
    int maxWidth = 0, maxHeight = 0;
    // > 0: also a grey copy of the luma, its longer side at most about this many pixels.
    int greySide = 0;
    DecodeOptions options;
};

// The JPEG a still HEIC/AVIF becomes when its pixels already are what a JPEG holds (8-bit 4:2:0
// YCbCr in BT.601's full-range colours, no ICC profile, no alpha): the picture DecodeAnyPicture
// and EncodeJpeg give, without turning it into RGB and back. nullopt for every other photo and
// for one that does not decode; DecodeAnyPicture then takes it and names any fault.
std::optional<JpegPhoto> PhotoToJpeg(std::span<const uint8_t> bytes, std::string_view extension,
                                     const JpegPhotoWork& work);

struct AnimationInfo {
    int width = 0, height = 0;
    int frames = 0;
};
// Receives each whole frame (the canvas after the frame was drawn, straight alpha) and how long it
// shows, in milliseconds.
using FrameSink = std::function<void(const Bitmap32& frame, int durationMs)>;
// Decodes an animation frame by frame; the canvas is checked against maxPixels first.
Result<AnimationInfo> DecodeAnimation(std::span<const uint8_t> bytes, const DecodeOptions& options,
                                      const FrameSink& sink);

}  // namespace gfx::codec
