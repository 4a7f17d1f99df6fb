#pragma once
// The frames of a slideshow: the package's background (painted once, renewed per item when the
// package asks), its logo, and per item the decoded picture with its mask, image effects and
// caption. The saver shows these frames; `scrpack render` writes the same ones.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/package/byte_source.h"
#include "common/package/reader.h"
#include "common/random.h"
#include "gfx/bitmap32.h"
#include "gfx/codec/gif_animation.h"
#include "gfx/compose/background.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/logo.h"
#include "gfx/photoframe/drift.h"
#include "gfx/photoframe/drift_frames.h"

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
    // GIF items: the whole animation, decoded with the first frame, so that whoever shows it has
    // nothing left to read or decode.
    std::optional<gfx::codec::GifAnimation> gif;
};

// An item's frame, or why there is none, for a tool that tells its user. The show only needs the
// frame: without one the screen keeps what it shows.
struct ItemOutcome {
    std::optional<ItemFrame> frame;
    std::string failure;             // when there is no frame: what stood in the way
    std::vector<std::string> notes;  // what the frame leaves out (a mask that does not decode)
};

// The photo-frame look of one item (decided by show::LookOf): only still pictures take it.
struct FrameLook {
    photoframe::DriftStrength drift = photoframe::DriftStrength::kOff;
    bool blurFill = false;
    std::optional<photoframe::PointF> focus;
    bool reverse = false;  // zoom out (or scroll back) instead; a show alternates
};

struct LookOutcome {
    ItemOutcome item;  // its frame is the drift's first frame when the item drifts
    std::optional<photoframe::DriftFrames> drift;
};

// A further screen the frames are made for (a monitor of its own size): its pixel size, the DPI
// its captions are drawn at, and the desktop behind it for desktop backgrounds (none elsewhere).
struct Screen {
    int width = 0;
    int height = 0;
    int dpi = 96;
    const gfx::Bitmap32* desktop = nullptr;
};

class SlideComposer {
public:
    // Reads the logo and the background picture and paints the first background of width x
    // height (screen 0). Throws package::PackageError when the package has a background picture
    // that does not decode (the run cannot start without it); a logo that does not is left out,
    // with a note.
    SlideComposer(const package::Package& package, const package::ByteSource& file, int width, int height,
                  Platform platform, common::RandomSource& random);

    // Adds a screen whose frames are composed at its own size, as a composer made for that size
    // alone would compose them; its first background has the colours and style the first paint
    // chose. Returns the screen's number for the Compose calls. `desktop` must outlive the
    // composer. Only while nothing is being composed.
    int AddScreen(const Screen& screen);
    // The monitors changed: `screens` (at least one) replace every screen, screen 0 included,
    // numbered as given, each with a fresh background in the colours and style the first paint
    // chose. Desktops must outlive the composer. Only while nothing is being composed.
    void ReplaceScreens(const std::vector<Screen>& screens);
    int screens() const { return int(screens_.size()); }

    // The window colour the first paint chose (BackColor1, or a random colour).
    compose::ColorRef windowColour() const { return windowColour_; }
    const gfx::Bitmap32& background(int screen = 0) const { return screens_[size_t(screen)].background; }
    int width(int screen = 0) const { return screens_[size_t(screen)].width; }
    int height(int screen = 0) const { return screens_[size_t(screen)].height; }
    int dpi(int screen = 0) const { return screens_[size_t(screen)].dpi; }

    // What the package holds that every frame leaves out (a logo that does not decode).
    const std::vector<std::string>& notes() const { return notes_; }

    // The frame of a picture, GIF or Flash item (a Flash movie takes the picture's way and shows
    // only if it decodes as a picture). None for an index outside the items, a video item, or a
    // picture that does not decode: the show keeps what it shows and goes on. Renews the
    // background first when the package asks for it.
    // `cancel`, when given, turning true stops a long decode early (the outcome then has no frame).
    // `screen` is the screen the frame is for (0, or a number AddScreen gave).
    ItemOutcome Compose(int index, const std::atomic<bool>* cancel = nullptr, int screen = 0);

    // The same with the photo-frame look: a still picture over its own blurred fill, and, when it
    // drifts, the frames of its drift (the item's frame is their first).
    LookOutcome ComposeWithLook(int index, const FrameLook& look, const std::atomic<bool>* cancel = nullptr,
                                int screen = 0);

    // Two still pictures side by side, each in its half with its caption (and its own fill), the
    // logo over both. None when either is not a still picture that decodes.
    ItemOutcome ComposePair(int first, int second, bool blurFill, int screen = 0);
    std::optional<ItemFrame> ComposeItem(int index, int screen = 0) { return Compose(index, nullptr, screen).frame; }

    // Hands a shown frame's memory back for the next item's frame. The decoded picture's memory
    // is kept the same way from one item to the next, so a show of photos of one size allocates
    // its large buffers once.
    void RecycleFrame(gfx::Bitmap32 frame) { spareFrame_ = std::move(frame); }

    // The screens around a video item's panel, one per screen in their order: the background
    // (renewed first when the package asks, as for every item, with the same colours on every
    // screen) with the logo, and no caption.
    std::vector<gfx::Bitmap32> ComposeVideoBackdrops();

private:
    struct Picture;
    struct ScreenState {
        int width = 0;
        int height = 0;
        int dpi = 96;
        const gfx::Bitmap32* desktop = nullptr;
        gfx::Bitmap32 background;
    };
    compose::BackgroundSources SourcesFor(const ScreenState& screen) const;
    std::optional<gfx::Bitmap32> LoadItemMask(const package::TSCItemInfo& item, std::vector<std::string>& notes);
    std::optional<Picture> DecodeItem(const package::TSCItemInfo& item, const std::vector<uint8_t>& bytes,
                                      bool isGif, const ScreenState& screen, const std::atomic<bool>* cancel,
                                      std::string& failure);
    // The screen's part of every frame request: size, background, logo and text platform.
    compose::FrameRequest ScreenRequest(const ScreenState& screen) const;
    compose::FrameRequest RequestFor(const ScreenState& screen, const package::TSCItemInfo& item,
                                     const compose::OverlayText& caption, const gfx::Bitmap32* mask, bool isGif) const;

    const package::Package& package_;
    const package::ByteSource& file_;
    Platform platform_;
    common::RandomSource& random_;
    compose::BackgroundSettings settings_;
    compose::ColorRef windowColour_ = 0;
    std::vector<ScreenState> screens_;  // screen 0 is the constructor's
    std::optional<gfx::Bitmap32> backgroundPicture_;
    std::optional<compose::Logo> logo_;
    std::vector<std::string> notes_;
    gfx::Bitmap32 sparePicture_;  // the last decoded picture's memory, for the next decode
    gfx::Bitmap32 spareFrame_;    // a shown frame's memory, for the next frame
};

}  // namespace slide
