#pragma once
// Shared pieces of the transition tests: pictures whose pixels all differ, a random source that
// replays fixed values, and a one-call run of an effect into a recording painter.

#include <cstdint>
#include <vector>

#include "common/random.h"
#include "gfx/bitmap32.h"
#include "gfx/region.h"
#include "trans/clock.h"
#include "trans/flags.h"
#include "trans/painter.h"
#include "trans/recording_painter.h"
#include "trans/render.h"
#include "trans/runner.h"

namespace trans_test {

// Every pixel distinct within one picture, and distinct from the same place of a picture with
// another seed, so a pixel copied from the wrong place or picture shows.
inline gfx::Bitmap32 Pattern(int w, int h, uint32_t seed) {
    gfx::Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) b.at(x, y) = 0xFF000000u | ((seed << 22) ^ uint32_t(y * 4096 + x));
    }
    return b;
}

inline trans::TransitionPictures MakePictures(int w, int h) {
    trans::TransitionPictures p;
    p.NewPicture = Pattern(w, h, 1);
    p.OldPicture = Pattern(w, h, 2);
    p.Scratch.SetSize(w, h);
    return p;
}

class ScriptedRandom final : public common::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> values = {0}) : values_(std::move(values)) {}
    int Below(int n) override {
        asked.push_back(n);
        if (n <= 0) return 0;
        const int v = values_[next_++ % values_.size()];
        return v % n;
    }
    std::vector<int> asked;  // the n of every call

private:
    std::vector<int> values_;
    size_t next_ = 0;
};

// Runs one effect with an instant clock and returns what it painted.
inline trans::RecordingPainter Record(int effect, int w, int h, int steps) {
    trans::TransitionPictures pictures;
    pictures.NewPicture.SetSize(w, h);
    pictures.OldPicture.SetSize(w, h);
    pictures.Scratch.SetSize(w, h);
    trans::TransitionFlags flags;
    trans::InstantFrameClock clock;
    ScriptedRandom random;
    trans::RecordingPainter recorder;
    trans::RunTransition({effect, 9, steps}, pictures, {flags, clock, recorder, random});
    return recorder;
}

// The paints of one frame (counting from 1) that land in `area`, in order.
inline std::vector<trans::PaintCall> PaintsInto(const trans::RecordingPainter& r, size_t frame, const gfx::Rect& area) {
    std::vector<trans::PaintCall> out;
    for (const auto& p : r.frames().at(frame - 1)) {
        if (!gfx::Intersect(p.DestRect, area).empty()) out.push_back(p);
    }
    return out;
}

// How often each pixel was painted by the frames (not the final paint), row by row.
inline std::vector<int> Coverage(const trans::RecordingPainter& r, int w, int h) {
    std::vector<int> count(size_t(w) * size_t(h), 0);
    for (const auto& frame : r.frames()) {
        for (const auto& p : frame) {
            const gfx::Rect d = gfx::Intersect(p.DestRect, {0, 0, w, h});
            for (int y = d.top; y < d.bottom; ++y) {
                for (int x = d.left; x < d.right; ++x) ++count[size_t(y) * size_t(w) + size_t(x)];
            }
        }
    }
    return count;
}

// The screens of a run whose frames reveal the new picture through regions: frame k (from 1)
// must show the new picture exactly where the regions of frames 1..k cover the picture, and the
// old picture elsewhere. Returns the number of the first wrong frame, or 0 when all are right.
template <class RegionOfFrame>
size_t FirstFrameNotRevealing(const trans::RenderedEffect& run, const gfx::Bitmap32& oldPicture,
                              const gfx::Bitmap32& newPicture, RegionOfFrame regionOfFrame) {
    gfx::Region covered;
    for (size_t k = 1; k <= run.frames.size(); ++k) {
        covered = gfx::Unite(covered, regionOfFrame(k));
        const auto& screen = run.frames[k - 1];
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                const auto want = covered.contains(x, y) ? newPicture.at(x, y) : oldPicture.at(x, y);
                if (screen.at(x, y) != want) return k;
            }
        }
    }
    return 0;
}

}  // namespace trans_test
