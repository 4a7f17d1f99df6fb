/*
 * Builds an effect's animated GIF in two passes: it counts the frames and chooses the kept ones
 * and their delays, then plays the effect again, feeding each screen it is handed to the GIF
 * encoder with the delay at the same index.
 */
#include "effect_gif.h"

#include <algorithm>

#include "gif_encoder.h"

namespace scrpack {
namespace {

// Delays in hundredths of a second that keep the saver's pace between the kept frames.
std::vector<int> GifDelays(const std::vector<int>& chosen, int totalFrames) {
    std::vector<int> delays;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const int next = i + 1 < chosen.size() ? chosen[i + 1] : totalFrames;
        // Each delay covers the frames up to the next kept one at 9 ms each, rounded to
        // hundredths: kept frames 3 and 6 of 10 give 27 ms, stored as 3, and 36 ms, stored as 4; a
        // single frame's 9 ms rounds to 1 and is raised to 2.
        delays.push_back(std::max(kMinGifDelayCs, ((next - chosen[i]) * kSaverFrameDelayMs + 5) / 10));
    }
    // One more delay for the finished screen, so there is one delay for each picture PlayEffect
    // hands over.
    delays.push_back(kGifHoldCs);
    return delays;
}

}  // namespace

EffectGifResult EffectGif(const EffectPlay& play, std::optional<int> every, std::optional<int> count) {
    EffectGifResult result;
    result.frames = CountEffectFrames(play);
    const std::vector<int> chosen = ChooseFrames(result.frames, every, count);
    const std::vector<int> delays = GifDelays(chosen, result.frames);
    GifEncoder encoder(play.from->width(), play.from->height());
    PlayEffect(play, chosen, [&](const gfx::Bitmap32& screen) {
        encoder.AddFrame(screen, delays[size_t(result.pictures)]);
        ++result.pictures;
    });
    result.bytes = encoder.Finish();
    return result;
}

}  // namespace scrpack
