// WebP through libwebp: lossy and lossless stills, with alpha, and animations frame by frame
// (libwebp's animation decoder composes each frame onto the canvas). The EXIF orientation of the
// file's EXIF chunk and the colours of its ICC chunk are applied.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/codec/exif.h"
#include "gfx/codec/orientation.h"
#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec::detail {
namespace {

// MODE_BGRA writes B, G, R, A bytes: Bitmap32's words on little-endian machines.
static_assert(std::endian::native == std::endian::little);

// One functor serves both libwebp handle types, so each unique_ptr frees its handle with the
// matching Delete call.
struct Deleter {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

// A chunk of the file ("ICCP", "EXIF"); empty when absent.
std::vector<uint8_t> ChunkOf(Bytes bytes, const char* fourcc) {
    // The demuxer reads the caller's bytes in place. The chunk is copied into `out` before the
    // demuxer is freed, so nothing returned points into it.
    const WebPData data{bytes.data(), bytes.size()};
    const std::unique_ptr<WebPDemuxer, Deleter> demux(WebPDemux(&data));
    if (!demux) return {};
    WebPChunkIterator chunk;
    std::vector<uint8_t> out;
    // Index 1 is the first chunk with that fourcc. When there is none, or the demuxer does not
    // open, the result is empty.
    if (WebPDemuxGetChunk(demux.get(), fourcc, 1, &chunk)) {
        out.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    return out;
}

int OrientationOf(Bytes bytes) {
    std::vector<uint8_t> exif = ChunkOf(bytes, "EXIF");
    // Writers differ on whether the chunk starts with JPEG's "Exif\0\0" or with the TIFF header.
    static constexpr uint8_t kPrefix[] = {'E', 'x', 'i', 'f', 0, 0};
    // The prefix is added when missing, so ExifOrientation always gets the JPEG form whichever way
    // the writer stored the chunk.
    if (exif.size() < sizeof kPrefix || std::memcmp(exif.data(), kPrefix, sizeof kPrefix) != 0) {
        exif.insert(exif.begin(), std::begin(kPrefix), std::end(kPrefix));
    }
    return ExifOrientation(exif);
}

// Fills `features` for the caller. An empty string means the header reads and the declared size is
// within maxPixels, checked before any pixel buffer is allocated.
std::string FeaturesProblem(Bytes bytes, WebPBitstreamFeatures& features, const DecodeOptions& options) {
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return "the file is not a WebP picture";
    return CheckDeclaredSize(features.width, features.height, options.maxPixels);
}

}  // namespace

bool WebpBuiltIn() { return true; }

DecodeResult DecodeWebp(Bytes bytes, const DecodeOptions& options) {
    WebPBitstreamFeatures features;
    if (const std::string problem = FeaturesProblem(bytes, features, options); !problem.empty()) {
        return PhotoFail(PhotoFormat::kWebp, problem);
    }
    // The whole animation is still decoded through the sink, which keeps only the first frame.
    // This path applies no EXIF orientation, and the full size is the canvas size.
    if (features.has_animation) {
        // The first frame stands for the animation where one picture is wanted.
        Picture first;
        Result<AnimationInfo> info = DecodeWebpAnimation(bytes, options, [&](const Bitmap32& frame, int) {
            if (first.bitmap.empty()) first.bitmap = frame;
        });
        if (!info) return DecodeResult::Fail(info.error());
        first.fullWidth = first.bitmap.width();
        first.fullHeight = first.bitmap.height();
        return DecodeResult::Ok(std::move(first));
    }
    Bitmap32 stored;
    // The buffer is sized from the header and filled wholly by the decoder, with rows packed at
    // four bytes per pixel.
    stored.SetSizeForOverwrite(features.width, features.height);
    const int stride = features.width * 4;
    if (!WebPDecodeBGRAInto(bytes.data(), bytes.size(), reinterpret_cast<uint8_t*>(stored.data()), stored.byteSize(),
                            stride)) {
        return PhotoFail(PhotoFormat::kWebp, "the picture data is damaged or cut short");
    }
    // Colours are converted before transparent pixels are cleared and before the turn, so the
    // later steps see final values.
    ConvertProfileToSrgb(stored, ChunkOf(bytes, "ICCP"));
    if (features.has_alpha) ClearTransparentColour(stored);
    const int orientation = OrientationOf(bytes);
    Picture picture;
    // The full size is taken after the turn, so it matches the picture as shown.
    picture.bitmap = orientation == 1 ? std::move(stored) : Reorient(stored, orientation);
    picture.fullWidth = picture.bitmap.width();
    picture.fullHeight = picture.bitmap.height();
    return DecodeResult::Ok(std::move(picture));
}

Result<AnimationInfo> DecodeWebpAnimation(Bytes bytes, const DecodeOptions& options, const FrameSink& sink) {
    using AnimResult = Result<AnimationInfo>;
    WebPBitstreamFeatures features;
    if (const std::string problem = FeaturesProblem(bytes, features, options); !problem.empty()) {
        return AnimResult::Fail(std::string("WebP: ") + problem);
    }
    WebPAnimDecoderOptions animOptions;
    if (!WebPAnimDecoderOptionsInit(&animOptions)) return AnimResult::Fail("WebP: the library does not start");
    animOptions.color_mode = MODE_BGRA;
    // Frames are decoded on the calling thread.
    animOptions.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    const std::unique_ptr<WebPAnimDecoder, Deleter> decoder(WebPAnimDecoderNew(&data, &animOptions));
    if (!decoder) return AnimResult::Fail("WebP: the animation is damaged");
    WebPAnimInfo anim;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &anim)) return AnimResult::Fail("WebP: the animation is damaged");
    // The canvas size is checked against maxPixels before the frame bitmap of that size is
    // allocated.
    if (const std::string tooBig = CheckDeclaredSize(anim.canvas_width, anim.canvas_height, options.maxPixels);
        !tooBig.empty()) {
        return AnimResult::Fail("WebP: " + tooBig);
    }
    const std::vector<uint8_t> icc = ChunkOf(bytes, "ICCP");
    AnimationInfo info{int(anim.canvas_width), int(anim.canvas_height), 0};
    Bitmap32 frame;
    // One bitmap is reused for every frame. The canvas libwebp returns stays its own and is
    // replaced by the next call, so each frame is copied out first.
    frame.SetSizeForOverwrite(info.width, info.height);
    int previousEnd = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        // Cancellation is checked between frames only.
        if (options.cancel && options.cancel->load(std::memory_order_relaxed)) return AnimResult::Fail("WebP: cancelled");
        uint8_t* canvas = nullptr;
        int end = 0;  // when this frame stops showing, in ms from the start
        if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &end)) {
            return AnimResult::Fail("WebP: frame " + std::to_string(info.frames + 1) + " is damaged or cut short");
        }
        std::memcpy(frame.data(), canvas, frame.byteSize());
        ConvertProfileToSrgb(frame, icc);
        ClearTransparentColour(frame);
        // libwebp gives each frame's end time, so the duration is the difference from the previous
        // end, e.g. ends 100 and 250 give 100 and 150 ms; a negative difference becomes 0.
        sink(frame, std::max(0, end - previousEnd));
        previousEnd = end;
        ++info.frames;
    }
    // A stream that yields no frame fails, so callers always get at least one.
    if (info.frames == 0) return AnimResult::Fail("WebP: the animation has no frames");
    return Result<AnimationInfo>::Ok(info);
}

}  // namespace gfx::codec::detail
