#pragma once
// Reading GIF frames into a GifAnimation; internal to the codec library.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/codec/gif_animation.h"

namespace gfx::codec {

class GifReader {
public:
    // Reads up to maxFrames frames (the picture decoder wants only the first).
    static Result<GifAnimation> Read(std::span<const uint8_t> bytes, const DecodeOptions& options, size_t maxFrames);
    // Moves the composed canvas out of an animation.
    static Bitmap32 TakeCanvas(GifAnimation& animation) { return std::move(animation.canvas_); }

private:
    // The part of the logical screen the canvas holds.
    static Rect CanvasOf(const Rect& screen, const std::vector<GifAnimation::Frame>& frames);
};

}  // namespace gfx::codec
