#pragma once
// The frame the saver composes for one item of a package, away from the screen: the package's
// own background, logo, mask, caption and size mode, with every random choice drawn from a seed.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/package/byte_source.h"
#include "common/package/reader.h"
#include "gfx/bitmap32.h"
#include "gfx/compose/caption.h"
#include "gfx/rect.h"
#include "gfx/text/text_renderer.h"

namespace scrpack {

// An item that cannot be rendered, or an entry it needs that does not come out; the message
// names it.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ItemFrameRequest {
    int index = 0;
    int width = 1920;   // the saver window's client size
    int height = 1080;
    uint64_t seed = 0;  // random colours, gradient style and placement
};

struct ItemFrame {
    gfx::Bitmap32 frame;
    gfx::Rect placement;             // where the picture went
    std::vector<std::string> notes;  // where the frame may differ from a real run, or an entry was skipped
};

// What the saver shows of an item's stored kind (upper-cased extension).
enum class ItemKind { kPicture, kGif, kVideo, kFlash };
ItemKind ItemKindOf(std::string_view extension);

// The item's caption fields as an overlay.
compose::OverlayText ItemCaption(const package::TSCItemInfo& item);

// Composes the frame; the first frame for a GIF item. Throws RenderError for a missing item,
// a video or Flash item, an item or background picture that does not decode and an entry that
// does not extract whole. A logo or mask that does not decode is left out as the saver leaves
// it out, with a note.
ItemFrame RenderItemFrame(const package::ByteSource& file, const package::Package& p, const ItemFrameRequest& request,
                          text::TextRenderer& renderer);

}  // namespace scrpack
