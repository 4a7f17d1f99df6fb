// GIF frames through giflib's record-level reader, so every allocation is checked against the
// declared sizes before it happens, and composition of frames by the GIF89a disposal methods.
#include "gfx/codec/gif_animation.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <gif_lib.h>

#include "gfx/codec/byte_source.h"
#include "gfx/codec/decoders.h"
#include "gfx/codec/gif_reader.h"

namespace gfx::codec {
namespace {

// Extension codes DGifGetExtension reports: graphic control and application.
constexpr int kGraphicControl = 0xF9;
constexpr int kApplication = 0xFF;
// Bit 0 of the graphic control's packed byte: whether block[4] names a transparent index.
constexpr int kTransparentFlag = 0x01;

// The input giflib pulls bytes from through OnRead; position only grows and never passes
// bytes.size().
struct Cursor {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

// giflib's read callback copies at most the bytes still left. At the end of the data it therefore
// returns fewer than asked, and a negative length reads nothing.
int OnRead(GifFileType* gif, GifByteType* out, int length) {
    Cursor& c = *static_cast<Cursor*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(length, 0)), c.bytes.size() - c.position);
    std::memcpy(out, c.bytes.data() + c.position, n);
    c.position += n;
    return int(n);
}

// Closes the giflib handle when the GifHandle goes; the close error is ignored.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// GifErrorString may give null for a code it does not know, and then the number is shown instead.
std::string ErrorText(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "unknown error " + std::to_string(code);
}

// What a Graphic Control extension says about the next image.
struct Control {
    // The GIF89a disposal method, 0..7 from three bits; ComposeFrame acts on 2 (clear) and 3
    // (restore).
    int disposal = 0;
    // Delay in hundredths of a second, as stored.
    int delayCs = 0;
    // -1 when the image has no transparent colour.
    int transparentIndex = -1;
};

// Reads the remaining sub-blocks of an extension until giflib gives a null block. Returns false on
// a read error, with the reason left in gif->Error.
bool SkipSubBlocks(GifFileType* gif, GifByteType* block) {
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

// Stored delays of 0 or 1 hundredth show as 100 ms; any other delay is scaled from hundredths, so
// 5 gives 50 ms.
int DelayMs(int delayCs) { return delayCs <= 1 ? 100 : delayCs * 10; }

}  // namespace

// Reads records until maxFrames images are in, the file ends or something fails. Frames read
// before a failure are kept, so only a file with no whole frame fails. After the loop the canvas
// is sized from the logical screen and the frames, and every frame is moved into canvas
// coordinates.
Result<GifAnimation> GifReader::Read(std::span<const uint8_t> bytes, const DecodeOptions& options, size_t maxFrames) {
    using R = Result<GifAnimation>;
    auto fail = [](const std::string& message) { return R::Fail("GIF: " + message); };

    Cursor cursor{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&cursor, OnRead, &error));
    if (!gif) return fail(ErrorText(error));

    GifAnimation animation;
    // Negative screen sizes become 0, which CanvasOf treats as no logical screen.
    const Rect screen{0, 0, std::max(gif->SWidth, 0), std::max(gif->SHeight, 0)};
    // All frames' indices together stay within the working memory of one decode.
    const uint64_t budget = DecodeOptions::kWorkingBytes;
    // Index bytes of all frames read so far, held within budget.
    uint64_t used = 0;

    // The pending graphic control; it applies to the next image only.
    Control control;
    std::string problem;  // why reading stopped early, if it did
    while (animation.frames_.size() < maxFrames && problem.empty()) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            problem = ErrorText(gif->Error);
            break;
        }
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) {
                problem = ErrorText(gif->Error);
                break;
            }
            // block[0] is the sub-block length, and 4 bytes are needed for flags, delay and index.
            // Disposal is bits 2..4 of the packed byte; the delay is little-endian in bytes 2 and
            // 3.
            if (code == kGraphicControl && block && block[0] >= 4) {
                control.disposal = (block[1] >> 2) & 7;
                control.delayCs = block[2] | block[3] << 8;
                control.transparentIndex = (block[1] & kTransparentFlag) ? block[4] : -1;
            } else if (code == kApplication && block && block[0] == 11 &&
                       (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                        std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0)) {
                // The loop count sits in the next sub-block: id 1, then a little-endian count.
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
                    problem = ErrorText(gif->Error);
                    break;
                }
                if (block && block[0] >= 3 && block[1] == 1) animation.loopCount_ = block[2] | block[3] << 8;
            }
            // Further sub-blocks of any extension are stepped over so that the next record type
            // reads from the right place.
            if (!SkipSubBlocks(gif.get(), block)) problem = ErrorText(gif->Error);
            continue;
        }
        // Other record types carry nothing to read here.
        if (type != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            problem = ErrorText(gif->Error);
            break;
        }
        const GifImageDesc& desc = gif->Image;
        GifAnimation::Frame frame;
        frame.source = Rect::FromSize(desc.Left, desc.Top, desc.Width, desc.Height);
        frame.info.disposal = control.disposal;
        frame.info.fileDelayCs = control.delayCs;
        frame.info.delayMs = DelayMs(control.delayCs);
        frame.transparentIndex = control.transparentIndex;
        // Reset so that a graphic control never carries over to a later image.
        control = Control{};

        // A local colour table wins over the global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map) {
            problem = "a frame has no colour table";
            break;
        }
        // Filled to 256 entries so that every index byte, 0..255, reads inside the palette even
        // when the table is shorter; missing colours are opaque black.
        frame.palette.assign(256, kOpaqueBlack);
        for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
            const GifColorType& c = map->Colors[i];
            frame.palette[size_t(i)] = MakePixel(255, c.Red, c.Green, c.Blue);
        }
        if (frame.transparentIndex >= 0) frame.info.transparentColour = frame.palette[size_t(frame.transparentIndex)];

        const int64_t w = desc.Width, h = desc.Height;
        // A frame with no pixels is still kept, so its delay and disposal count.
        if (w <= 0 || h <= 0) {
            // No pixels, but the image data block is still there to step over.
            int codeSize = 0;
            GifByteType* block = nullptr;
            if (DGifGetCode(gif.get(), &codeSize, &block) == GIF_ERROR) {
                problem = ErrorText(gif->Error);
                break;
            }
            while (block) {
                if (DGifGetCodeNext(gif.get(), &block) == GIF_ERROR) {
                    problem = ErrorText(gif->Error);
                    break;
                }
            }
            if (problem.empty()) animation.frames_.push_back(std::move(frame));
            continue;
        }
        // The size limit first, then whether the rest of the file, from the cursor on, could fill
        // w x h indices at LZW's best expansion.
        std::string tooBig = detail::CheckDeclaredSize(w, h, options.maxPixels);
        if (tooBig.empty()) {
            tooBig = detail::CheckDataFills(w, h, uint64_t(w * h), bytes.size() - cursor.position, detail::kLzwExpansion);
        }
        if (!tooBig.empty()) {
            problem = tooBig;
            break;
        }
        // One index byte per pixel, so a 1000 x 1000 frame adds 1,000,000 to used.
        if (used + uint64_t(w * h) > budget) {
            problem = "the frames together need more than " + std::to_string(budget) + " bytes";
            break;
        }
        used += uint64_t(w * h);
        frame.indices.resize(size_t(w * h));
        // GIF interlace order: rows 0, 8, 16…, then 4, 12…, then 2, 6, 10…, then the odd rows. For
        // h = 10 that gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        static constexpr int kPassStart[] = {0, 4, 2, 1};
        static constexpr int kPassStep[] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes && problem.empty(); ++pass) {
            const int start = desc.Interlace ? kPassStart[pass] : 0, step = desc.Interlace ? kPassStep[pass] : 1;
            for (int64_t y = start; y < h; y += step) {
                // Each line lands in its own row of the index buffer, so interlaced frames end up
                // in top-to-bottom order.
                if (DGifGetLine(gif.get(), frame.indices.data() + y * w, int(w)) == GIF_ERROR) {
                    problem = ErrorText(gif->Error);
                    break;
                }
            }
        }
        // A frame cut short by an error is dropped, while the frames before it stay.
        if (problem.empty()) animation.frames_.push_back(std::move(frame));
    }
    if (animation.frames_.empty()) return fail(problem.empty() ? "the file holds no picture" : problem);

    // The canvas gets its own limit check because it can be larger than any single frame.
    const Rect canvas = CanvasOf(screen, animation.frames_);
    const std::string tooBig = detail::CheckDeclaredSize(canvas.width(), canvas.height(), options.maxPixels);
    if (!tooBig.empty()) return fail(tooBig);
    animation.width_ = canvas.width();
    animation.height_ = canvas.height();
    for (GifAnimation::Frame& f : animation.frames_) {
        // info.rect is the part of the frame inside the canvas, in canvas coordinates; Draw and
        // disposal 2 paint only that part. source keeps the whole frame so that Draw can find rows
        // in the index buffer.
        f.info.rect = Offset(Intersect(f.source, canvas), -canvas.left, -canvas.top);
        f.source = Offset(f.source, -canvas.left, -canvas.top);
    }
    return R::Ok(std::move(animation));
}

// Joins the frames' non-empty rectangles, then picks the canvas: the logical screen when it is at
// most 2^22 pixels or at least a quarter covered, else only the covered part.
Rect GifReader::CanvasOf(const Rect& screen, const std::vector<GifAnimation::Frame>& frames) {
    Rect extent;
    for (const GifAnimation::Frame& f : frames) {
        if (f.source.empty()) continue;
        extent = extent.empty() ? f.source
                                : Rect{std::min(extent.left, f.source.left), std::min(extent.top, f.source.top),
                                       std::max(extent.right, f.source.right), std::max(extent.bottom, f.source.bottom)};
    }
    // A zero logical screen (seen in the wild) takes the frames' extent from the origin.
    if (screen.empty()) return Rect{0, 0, extent.right, extent.bottom};
    // The logical screen, unless it is far larger than what its frames cover: then only the part
    // they cover, so that a few small frames never cost a huge canvas.
    const Rect covered = Intersect(extent, screen);
    const uint64_t screenPixels = uint64_t(screen.width()) * uint64_t(screen.height());
    const uint64_t coveredPixels = covered.empty() ? 0 : uint64_t(covered.width()) * uint64_t(covered.height());
    // For example, a 10000 x 10000 screen (10^8 pixels) with frames covering only 100 x 100 gets a
    // 100 x 100 canvas, since 4 x 10,000 is far below 10^8.
    if (screenPixels <= DecodeOptions::kAlwaysPlausiblePixels || screenPixels <= 4 * coveredPixels) return screen;
    // When no frame touches the screen, the canvas is 1 x 1.
    return covered.empty() ? Rect{0, 0, 1, 1} : covered;
}

Result<GifAnimation> GifAnimation::Open(std::span<const uint8_t> bytes, const DecodeOptions& options) {
    // No frame limit, so all frames are read.
    return GifReader::Read(bytes, options, SIZE_MAX);
}

Result<GifAnimation> GifAnimation::OpenFile(const common::FilePath& path, const DecodeOptions& options) {
    Result<ByteSource> file = ByteSource::ReadFile(path);
    if (!file) return Result<GifAnimation>::Fail(file.error());
    Result<GifAnimation> gif = Open(file->bytes(), options);
    if (!gif) return Result<GifAnimation>::Fail(PathText(path) + ": " + gif.error());
    return gif;
}

// True when any frame has a transparent index.
bool GifAnimation::transparent() const {
    return std::any_of(frames_.begin(), frames_.end(), [](const Frame& f) { return f.transparentIndex >= 0; });
}

// Starts composition over: the canvas at the animation's size, no saved canvas, and composed_ -1
// meaning no frame has been drawn yet.
void GifAnimation::Reset() {
    canvas_.SetSize(width_, height_, 0);
    saved_ = Bitmap32();
    composed_ = -1;
}

// Paints the frame's clipped rectangle, leaving pixels with the transparent index untouched; with
// index -1 no byte matches, so every pixel is painted.
void GifAnimation::Draw(const Frame& frame) {
    const Rect& r = frame.info.rect;
    const int stride = frame.source.width();
    for (int y = r.top; y < r.bottom; ++y) {
        // The index buffer counts from the frame's own top-left, hence the subtraction of the
        // source offsets.
        const uint8_t* in = frame.indices.data() + size_t(y - frame.source.top) * size_t(stride) + (r.left - frame.source.left);
        Pixel* out = canvas_.row(y);
        for (int x = r.left; x < r.right; ++x, ++in) {
            if (*in != frame.transparentIndex) out[x] = frame.palette[*in];
        }
    }
}

// Composes forward from the last frame composed; asking for an earlier frame, or a canvas of
// another size, starts again from frame 0. Before each new frame the disposal of the frame shown
// is applied: 2 clears its rectangle to 0, and 3 returns the canvas to what it was before that
// frame.
const Bitmap32& GifAnimation::ComposeFrame(int k) {
    k = std::clamp(k, 0, frameCount() - 1);
    if (composed_ < 0 || k < composed_ || canvas_.width() != width_ || canvas_.height() != height_) Reset();
    while (composed_ < k) {
        if (composed_ >= 0) {
            const Frame& shown = frames_[size_t(composed_)];
            if (shown.info.disposal == 2) {
                const Rect& r = shown.info.rect;
                for (int y = r.top; y < r.bottom; ++y) std::fill(canvas_.row(y) + r.left, canvas_.row(y) + r.right, 0);
            } else if (shown.info.disposal == 3 && !saved_.empty()) {
                canvas_ = saved_;
            }
        }
        const Frame& next = frames_[size_t(++composed_)];
        // Saved before drawing, so that disposal 3 can bring back what lay under the frame.
        if (next.info.disposal == 3) saved_ = canvas_;
        Draw(next);
    }
    return canvas_;
}

namespace detail {

DecodeResult DecodeGif(Bytes bytes, const DecodeOptions& options) {
    // Only the first image is read, as maxFrames is 1.
    Result<GifAnimation> gif = GifReader::Read(bytes, options, 1);
    if (!gif) return DecodeResult::Fail(gif.error());
    gif->ComposeFrame(0);
    Picture picture;
    picture.format = PictureFormat::kGif;
    // The bitmap is the canvas with frame 0 composed on it, so its size is the canvas's rather
    // than the frame's.
    picture.bitmap = GifReader::TakeCanvas(gif.value());
    picture.fullWidth = picture.bitmap.width();
    picture.fullHeight = picture.bitmap.height();
    return DecodeResult::Ok(std::move(picture));
}

}  // namespace detail
}  // namespace gfx::codec
