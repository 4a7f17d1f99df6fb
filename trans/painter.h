#pragma once
// What a transition shows: rectangle copies from one of its three pictures onto the target.
//
// Effects compute a frame and emit paints; a painter carries them out. The Windows layer hands
// each paint to the thread that owns the screen and waits for it, BitmapPainter applies them to
// a bitmap, RecordingPainter keeps them for tests.
//
// An effect whose frame is computed pixel by pixel (a mix, a stretch) may instead draw it straight
// into the target when the painter's target is pixels in memory: FrameCanvas::Compose. That saves
// building the frame in Scratch and copying it again; a painter without such a target gets the
// frame drawn in Scratch and painted from there, as before.

#include <functional>

#include "gfx/bitmap32.h"
#include "gfx/draw.h"
#include "gfx/pixel_rows.h"
#include "gfx/rect.h"

namespace trans {

using gfx::PixelRows;

// Draws rows [top, bottom) of a frame's changed rectangle into `target`, writing nothing outside
// that band of the rectangle. Bands are independent, so a painter may draw them on several threads.
using RowDraw = std::function<void(const PixelRows& target, int top, int bottom)>;

// The transition's pictures, by role.
enum class Surface { New, Old, Scratch };

struct PaintCall {
    Surface from = Surface::New;
    gfx::Rect SourceRect;
    gfx::Rect DestRect;  // same size as SourceRect except for the line drops' one-pixel stretch

    bool operator==(const PaintCall&) const = default;
};

class Painter {
public:
    virtual ~Painter() = default;
    // Copies call.SourceRect of `source` onto call.DestRect of the target, stretching when the
    // two sizes differ. `source` is the picture named by call.from and is not changed while
    // the paint runs.
    virtual void Paint(const gfx::Bitmap32& source, const PaintCall& call) = 0;
    // Frame boundaries as the runner sees them: BeginFrame when a frame starts (before its
    // geometry is computed), EndFrame after its last paint, before the wait. The final paint
    // of a transition lies outside any frame.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    // For painters whose target is pixels in memory: runs `draw` over the rows of `changed`
    // (already inside the target) on the target itself and shows `changed`, then returns true.
    // Returns false, without calling `draw`, when the target cannot be drawn on directly.
    virtual bool Draw(const gfx::Rect& changed, const RowDraw& draw) {
        (void)changed;
        (void)draw;
        return false;
    }
};

// The pictures a transition owns: the one to reveal, a snapshot of what the target showed, and
// a work surface for effects that compose a frame before showing it. All three are W x H.
struct TransitionPictures {
    gfx::Bitmap32 NewPicture;
    gfx::Bitmap32 OldPicture;
    gfx::Bitmap32 Scratch;
    // Set by whoever filled the picture when every alpha byte is 255: the fades, which need
    // opaque pictures, then spare a pass over them before their first frame.
    bool newOpaque = false;
    bool oldOpaque = false;

    const gfx::Bitmap32& of(Surface s) const {
        switch (s) {
            case Surface::Old: return OldPicture;
            case Surface::Scratch: return Scratch;
            case Surface::New: break;
        }
        return NewPicture;
    }
    int width() const { return NewPicture.width(); }
    int height() const { return NewPicture.height(); }
};

// An effect's view of the frame it paints: the pictures (Scratch may be drawn on between
// paints) and the three paint procedures.
class FrameCanvas {
public:
    FrameCanvas(TransitionPictures& pictures, Painter& painter) : pictures_(pictures), painter_(painter) {}

    // A paint with an empty rectangle would change nothing and is not passed on; on Windows
    // every paint is a round trip to the thread that owns the screen.
    void Paint(Surface from, const gfx::Rect& source, const gfx::Rect& dest) {
        if (source.empty() || dest.empty()) return;
        painter_.Paint(pictures_.of(from), PaintCall{from, source, dest});
    }
    void PaintFromNew(const gfx::Rect& source, const gfx::Rect& dest) { Paint(Surface::New, source, dest); }
    void PaintFromOld(const gfx::Rect& source, const gfx::Rect& dest) { Paint(Surface::Old, source, dest); }
    void PaintFromScratch(const gfx::Rect& source, const gfx::Rect& dest) { Paint(Surface::Scratch, source, dest); }

    // Draws `changed` (clipped to the pictures) of the frame: straight into the painter's target
    // when it allows that, otherwise into Scratch and then painted from there. Either way the
    // screen shows the same pixels; Scratch keeps them only in the second case.
    void Compose(const gfx::Rect& changed, const RowDraw& draw) {
        const gfx::Rect r = gfx::Intersect(changed, pictures_.Scratch.bounds());
        if (r.empty() || painter_.Draw(r, draw)) return;
        draw(PixelRows::Of(pictures_.Scratch), r.top, r.bottom);
        PaintFromScratch(r, r);
    }

    // Draws `changed` (clipped to the pictures) straight into the painter's target when it allows
    // that, and returns whether it did; `draw` may leave pixels as they are. Nothing is drawn
    // otherwise: the caller then draws the frame another way.
    bool DrawStraight(const gfx::Rect& changed, const RowDraw& draw) {
        const gfx::Rect r = gfx::Intersect(changed, pictures_.Scratch.bounds());
        return r.empty() || painter_.Draw(r, draw);
    }

    // As Compose, for a frame that changes only some pixels of `changed` (the shapes a reveal
    // adds): `draw` leaves the others as they are, showing what the screen shows. Drawn in Scratch
    // instead, that needs Scratch to hold the screen: the first such frame fills it with the old
    // picture, which is what the screen shows when a transition starts. A painter takes either
    // every frame of a run straight or none.
    void ComposeOver(const gfx::Rect& changed, const RowDraw& draw) {
        const gfx::Rect r = gfx::Intersect(changed, pictures_.Scratch.bounds());
        if (r.empty() || painter_.Draw(r, draw)) return;
        if (!scratchHoldsScreen_) {
            gfx::Copy(pictures_.Scratch, 0, 0, pictures_.OldPicture);
            scratchHoldsScreen_ = true;
        }
        draw(PixelRows::Of(pictures_.Scratch), r.top, r.bottom);
        PaintFromScratch(r, r);
    }

    TransitionPictures& pictures() { return pictures_; }

private:
    TransitionPictures& pictures_;
    Painter& painter_;
    bool scratchHoldsScreen_ = false;
};

}  // namespace trans
