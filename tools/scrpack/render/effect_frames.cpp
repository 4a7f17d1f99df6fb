/*
 * Plays a transition effect off-screen through the transition engine with interchangeable
 * painters: FrameCounter only counts frames, while ChosenFramePainter paints into a bitmap and
 * hands the screen over at chosen frame numbers. Both run through Run with the same seed, so a
 * counting pass followed by PlayEffect sees the same sequence of frames, and ChooseFrames turns
 * the count into the frame numbers to keep.
 */
#include "effect_frames.h"

#include <algorithm>

#include "common/random.h"
#include "trans/bitmap_painter.h"
#include "trans/clock.h"
#include "trans/effect_catalogue.h"
#include "trans/runner.h"

namespace scrpack {
namespace {

// Frames are all that matters for counting: effects never read the screen back.
class FrameCounter final : public trans::Painter {
public:
    void Paint(const gfx::Bitmap32&, const trans::PaintCall&) override {}
    void EndFrame() override { ++frames_; }
    int frames() const { return frames_; }

private:
    int frames_ = 0;
};

class ChosenFramePainter final : public trans::BitmapPainter {
public:
    ChosenFramePainter(gfx::Bitmap32& screen, const std::vector<int>& chosen,
                       const std::function<void(const gfx::Bitmap32&)>& take)
        : BitmapPainter(screen), chosen_(chosen), take_(take) {}

    // Frames are numbered from 1 as they end. chosen_ must ascend, since only the next unmet entry
    // is compared: a number that repeats or comes out of order is never matched.
    void EndFrame() override {
        ++frame_;
        if (next_ < chosen_.size() && chosen_[next_] == frame_) {
            ++next_;
            take_(target());
        }
    }

private:
    const std::vector<int>& chosen_;
    const std::function<void(const gfx::Bitmap32&)>& take_;
    int frame_ = 0;
    size_t next_ = 0;
};

void Run(const EffectPlay& play, trans::Painter& painter) {
    trans::TransitionPictures pictures;
    pictures.NewPicture = *play.to;
    pictures.OldPicture = *play.from;
    pictures.Scratch.SetSize(play.to->width(), play.to->height());
    trans::TransitionFlags flags;
    trans::InstantFrameClock clock;
    // Seeding from play.seed makes the random parts repeat, so the counting pass and the playing
    // pass agree on their frames.
    common::SeededRandom random(play.seed);
    const trans::TransitionServices services{flags, clock, painter, random};
    trans::RunTransition(trans::TransitionParams{play.effect, 0, play.steps}, pictures, services);
}

}  // namespace

bool EffectAvailable(int effect) {
    if (effect < 1 || effect > trans::kEffectCount) return false;
    common::SeededRandom random(0);
    // Availability is probed by building the effect on a small setup, because the number range
    // alone does not show that the effect exists in this build.
    return trans::MakeEffect(effect, trans::EffectSetup{64, 64, 16, random}) != nullptr;
}

int CountEffectFrames(const EffectPlay& play) {
    FrameCounter counter;
    Run(play, counter);
    return counter.frames();
}

std::vector<int> ChooseFrames(int total, std::optional<int> every, std::optional<int> count) {
    std::vector<int> chosen;
    // Example with every = 3 and total 10: before is 9, so the frames are 3, 6 and 9; a count of 3
    // then cuts them to 3 and 6, leaving room for the finished screen.
    const int before = std::max(total - 1, 0);  // the last frame's screen is next to the finished one
    if (every || !count) {
        const int step = std::max(every.value_or(1), 1);
        for (int f = step; f <= before; f += step) chosen.push_back(f);
        if (count && int(chosen.size()) > *count - 1) chosen.resize(size_t(std::max(*count - 1, 0)));
        return chosen;
    }
    // Spread: total 10 with count 4 gives i*10/4 = 2, 5 and 7, plus the finished screen, for 4
    // pictures. A zero result is raised to frame 1 and repeats caused by rounding are skipped, so
    // small totals can give fewer pictures.
    const int n = std::max(*count, 1);
    for (int i = 1; i < n; ++i) {
        const int f = std::max(int(int64_t(i) * total / n), 1);
        if (f <= before && (chosen.empty() || chosen.back() != f)) chosen.push_back(f);
    }
    return chosen;
}

void PlayEffect(const EffectPlay& play, const std::vector<int>& chosen,
                const std::function<void(const gfx::Bitmap32&)>& take) {
    gfx::Bitmap32 screen = *play.from;
    ChosenFramePainter painter(screen, chosen, take);
    Run(play, painter);
    // The finished screen is handed over last, after the final paint, whether or not any frame was
    // chosen.
    take(screen);
}

}  // namespace scrpack
