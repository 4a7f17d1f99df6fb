/*
 * Plays a transition against a BitmapPainter whose target starts as a copy of the old picture, and
 * copies that target at every EndFrame. The instant clock makes the frame waits return at once.
 * The target, after the final paint, is out.finished.
 */
#include "trans/render.h"

#include "trans/bitmap_painter.h"
#include "trans/clock.h"
#include "trans/runner.h"

namespace trans {
namespace {

class SnapshotPainter final : public BitmapPainter {
public:
    SnapshotPainter(gfx::Bitmap32& screen, std::vector<gfx::Bitmap32>& frames)
        : BitmapPainter(screen), frames_(frames) {}
    // Takes a copy of the whole target per frame; the final paint lies outside any frame, so it
    // shows only in finished.
    void EndFrame() override { frames_.push_back(target()); }

private:
    std::vector<gfx::Bitmap32>& frames_;
};

}  // namespace

RenderedEffect RenderEffectFrames(const gfx::Bitmap32& oldPicture, const gfx::Bitmap32& newPicture, int effectNumber,
                                  int stepCount, common::RandomSource& random) {
    const int W = newPicture.width(), H = newPicture.height();
    TransitionPictures pictures;
    pictures.NewPicture = newPicture;
    pictures.OldPicture.SetSize(W, H);
    // Copies the part of the old picture that overlaps the W x H area, at the same place, so a
    // larger old picture is cropped.
    BitmapPainter(pictures.OldPicture)
        .Paint(oldPicture, PaintCall{Surface::Old, gfx::Intersect(oldPicture.bounds(), {0, 0, W, H}),
                                     gfx::Intersect(oldPicture.bounds(), {0, 0, W, H})});
    pictures.Scratch.SetSize(W, H);

    RenderedEffect out;
    out.finished = pictures.OldPicture;
    // The painter draws straight onto out.finished, so the effect paints over the old picture
    // placed there.
    SnapshotPainter painter(out.finished, out.frames);
    TransitionFlags flags;
    InstantFrameClock clock;
    const TransitionServices services{flags, clock, painter, random};
    // Frame delay 0.
    RunTransition(TransitionParams{effectNumber, 0, stepCount}, pictures, services);
    return out;
}

}  // namespace trans
