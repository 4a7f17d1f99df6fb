#pragma once
// Small files that declare huge pictures, made at test time: each holds far less data than its
// declared size needs, the way damaged or hostile files do.

#include <cstdint>
#include <vector>

namespace codec_test {

using Bytes = std::vector<uint8_t>;

// A single-strip LZW TIFF, 8-bit RGB, whose strip holds `dataBytes` bytes of codes.
Bytes TiffLzwSingleStrip(uint32_t width, uint32_t height, uint32_t dataBytes);
// An 8-bit RGB PNG whose only data chunk inflates to `inflatedBytes` (of the rows it needs).
Bytes PngRgb(uint32_t width, uint32_t height, uint32_t inflatedBytes);
// An RLE8 bitmap holding one run and the end-of-bitmap code.
Bytes BmpRle8(int32_t width, int32_t height);
// A GIF89a with the given logical screen and `frames` frames of frameWidth x frameHeight near its
// top-left corner, each a different solid colour.
Bytes GifFrames(int screenWidth, int screenHeight, int frameWidth, int frameHeight, int frames);

}  // namespace codec_test
