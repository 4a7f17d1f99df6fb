#pragma once
// An animated GIF: its frames, their timing and the composed picture of each frame.
//
// Open decodes every frame into memory at once (the file need not stay around); composition is
// cheap after that. The canvas is the logical screen, unless that is far larger than what the
// frames cover (more than four times their extent and above DecodeOptions::kAlwaysPlausiblePixels):
// then only the covered part, so that small frames on a huge declared screen cost small memory.
// ComposeFrame(k) gives the whole canvas as it looks while frame k shows:
// frames 0..k drawn in turn, each one's disposal method (GIF89a: 0 and 1 keep the frame, 2 clears
// its rectangle, 3 restores what was there before it) applied before the next is drawn. The canvas
// starts transparent and cleared areas become transparent again, so the caller composes the result
// over its own backdrop; pixels are straight ARGB, opaque where a frame drew, 0x00000000 elsewhere.
//
// A damaged file fails Open unless its first frame is whole: an animation cut off after some
// frames keeps the frames that arrived (files without the closing trailer are common).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/files/file_path.h"
#include "gfx/bitmap32.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/result.h"

namespace gfx::codec {

struct GifFrameInfo {
    Rect rect;               // where the frame sits on the canvas (clipped to it)
    int disposal = 0;        // 0..3 as in the file; other values act as 1
    int fileDelayCs = 0;     // the delay stored in the file, hundredths of a second
    // The display time: the stored delay, except that 0 and 10 ms play as 100 ms. Files with such
    // delays expect it: every browser does so, and a 0 would otherwise spin or stop the animation.
    int delayMs = 100;
    // The palette colour of the transparent index (opaque ARGB), when the frame has one.
    std::optional<Pixel> transparentColour;
};

class GifAnimation {
public:
    static Result<GifAnimation> Open(std::span<const uint8_t> bytes, const DecodeOptions& options = {});
    // Errors start with the path.
    static Result<GifAnimation> OpenFile(const common::FilePath& path, const DecodeOptions& options = {});

    // The canvas: the logical screen or the part of it the frames cover (see above).
    int width() const { return width_; }
    int height() const { return height_; }
    int frameCount() const { return int(frames_.size()); }
    // 0 <= k < frameCount().
    const GifFrameInfo& frame(int k) const { return frames_[size_t(k)].info; }
    // NETSCAPE2.0 looping: nullopt when the file has none (play once), 0 for forever, else the
    // number of repeats the file asks for.
    std::optional<int> loopCount() const { return loopCount_; }
    bool loops() const { return loopCount_.has_value(); }
    // Whether any frame has a transparent colour.
    bool transparent() const;

    // The composed picture of frame k (0 <= k < frameCount()). The reference stays valid until
    // the next call. Asking for frames in order (with wrap-around) costs one frame each; going
    // back recomposes from frame 0.
    const Bitmap32& ComposeFrame(int k);

private:
    struct Frame {
        GifFrameInfo info;
        Rect source;                  // the frame's own rectangle on the canvas, before clipping
        std::vector<uint8_t> indices;  // source.width() x source.height() colour indices
        std::vector<Pixel> palette;   // 256 opaque colours (short tables padded with black)
        int transparentIndex = -1;
    };
    friend class GifReader;

    void Reset();
    void Draw(const Frame& frame);

    int width_ = 0;
    int height_ = 0;
    std::optional<int> loopCount_;
    std::vector<Frame> frames_;

    Bitmap32 canvas_;
    Bitmap32 saved_;   // the canvas before the last drawn frame, when its disposal is 3
    int composed_ = -1;  // index of the frame the canvas shows
};

}  // namespace gfx::codec
