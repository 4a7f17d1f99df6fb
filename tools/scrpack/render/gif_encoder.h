#pragma once
// An animated GIF built frame by frame in memory, so a long animation never holds more than one
// frame of pixels. Every frame covers the whole screen and uses one global palette: a 6x7x6
// colour cube (green gets the extra level, the eye tells its steps apart best) with ordered
// dithering, which needs no look at the other frames and keeps still areas still.

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/bitmap32.h"

namespace scrpack {

class GifEncoder {
public:
    // Throws std::runtime_error when giflib cannot start or the size does not fit a GIF.
    GifEncoder(int width, int height);
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;
    ~GifEncoder();

    // `frame` must have the encoder's size; `delayCs` is the display time in hundredths of a second.
    void AddFrame(const gfx::Bitmap32& frame, int delayCs);

    // Closes the animation (it loops forever) and returns the file's bytes.
    std::vector<uint8_t> Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The palette index of a pixel at (x, y) after ordered dithering into the colour cube.
uint8_t CubeIndex(gfx::Pixel pixel, int x, int y);

// The colour of a palette index (opaque ARGB); indexes past the cube are black.
gfx::Pixel CubeColour(int index);

}  // namespace scrpack
