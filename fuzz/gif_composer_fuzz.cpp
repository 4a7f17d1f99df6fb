// Opens arbitrary files as animated GIFs and composes their frames the way the player does: in
// order with wrap-around, then a jump back. Every composed frame must be the canvas's size and
// every frame's rectangle must lie on the canvas.

#include <algorithm>

#include "fuzz_input.h"
#include "gfx/codec/gif_animation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto opened = gfx::codec::GifAnimation::Open({data, size});
    if (!opened) {
        fuzz::Check(!opened.error().empty());
        return 0;
    }
    gfx::codec::GifAnimation& gif = opened.value();
    fuzz::Check(gif.frameCount() > 0 && gif.width() > 0 && gif.height() > 0);
    const gfx::Rect canvas{0, 0, gif.width(), gif.height()};
    for (int k = 0; k < gif.frameCount(); ++k) {
        const gfx::Rect& r = gif.frame(k).rect;
        fuzz::Check(r.empty() || gfx::Intersect(r, canvas) == r);
        fuzz::Check(gif.frame(k).delayMs > 0);
    }
    // Composition costs a canvas per frame: enough rounds to wrap around and go back, no more.
    const int steps = std::min(gif.frameCount() + 2, 64);
    for (int step = 0; step < steps; ++step) {
        const gfx::Bitmap32& frame = gif.ComposeFrame(step % gif.frameCount());
        fuzz::Check(frame.width() == gif.width() && frame.height() == gif.height());
    }
    const gfx::Bitmap32& first = gif.ComposeFrame(0);
    fuzz::Check(first.width() == gif.width() && first.height() == gif.height());
    return 0;
}
