#pragma once
// The frames of a slideshow: the package's background (painted once, renewed per item when the
// package asks), its logo, and per item the decoded picture with its mask, image effects and
// caption. The saver shows these frames; the builder and the tests render the same ones.

#include <memory>
#include <optional>

#include "common/package/byte_source.h"
#include "common/package/reader.h"
#include "common/random.h"
#include "gfx/bitmap32.h"
#include "gfx/compose/background.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/logo.h"

namespace slide {

// What a run takes from its platform.
struct Platform {
    const gfx::Bitmap32* desktop = nullptr;  // the screen image for desktop backgrounds; none elsewhere
    compose::SystemColorLookup systemColours;
    text::TextRenderer* renderer = nullptr;  // captions are left out without one
    int dpi = 96;
};

struct ItemFrame {
    compose::ComposedFrame composed;
    bool isGif = false;
    gfx::Bitmap32 gifBackdrop;  // GIF items: the background with logo and caption, for later frames
};

class SlideComposer {
public:
    // Reads the logo and the background picture and paints the first background of width x
    // height. Throws package::PackageError when the package has a background picture that does
    // not decode (the run cannot start without it).
    SlideComposer(const package::Package& package, const package::ByteSource& file, int width, int height,
                  Platform platform, common::RandomSource& random);

    // The window colour the first paint chose (BackColor1, or a random colour).
    compose::ColorRef windowColour() const { return windowColour_; }
    const gfx::Bitmap32& background() const { return background_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The frame of a picture, GIF or Flash item. None for an index outside the items, a video
    // item, or a picture that does not decode: the show keeps what it shows and goes on.
    // Renews the background first when the package asks for it.
    std::optional<ItemFrame> ComposeItem(int index);

    // The screen around a video item's panel: the background (renewed first when the package
    // asks, as for every item) with the logo, and no caption.
    gfx::Bitmap32 ComposeVideoBackdrop();

private:
    compose::FrameRequest RequestFor(const package::TSCItemInfo& item, const compose::OverlayText& caption,
                                     const gfx::Bitmap32* mask, bool isGif) const;

    const package::Package& package_;
    const package::ByteSource& file_;
    int width_;
    int height_;
    Platform platform_;
    common::RandomSource& random_;
    compose::BackgroundSettings settings_;
    compose::ColorRef windowColour_ = 0;
    gfx::Bitmap32 background_;
    std::optional<gfx::Bitmap32> backgroundPicture_;
    std::optional<compose::Logo> logo_;
};

}  // namespace slide
