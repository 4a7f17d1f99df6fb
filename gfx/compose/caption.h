#pragma once
// Text overlays: item captions (and any other boxed text placed like the logo).

#include <string>

#include "gfx/bitmap32.h"
#include "gfx/compose/colorref.h"
#include "gfx/compose/placement.h"
#include "gfx/rect.h"
#include "gfx/text/text_renderer.h"

namespace compose {

struct OverlayText {
    std::string text;               // UTF-8; CR LF breaks lines; empty = nothing to draw
    ColorRef colour = 0;            // text
    ColorRef boxColour = 0xFFFFFF;  // box behind the text
    std::string font;               // empty = "Verdana"
    int points = 10;
    unsigned style = 0;             // text::FontStyle bits
    OverlayPlace place;
    bool transparent = false;       // no box
    bool antialias = false;
    bool shadow = false;            // black copy one pixel right and down
};

// What drawing text needs from the platform.
struct TextContext {
    text::TextRenderer* renderer = nullptr;
    SystemColorLookup systemColours;
    int dpi = 96;
};

// Draws the text block at its place: a box 5 pixels larger on every side unless transparent, the
// shadow, then the text, anti-aliased line by line or plain. Returns the rectangle of the text.
gfx::Rect DrawOverlayText(gfx::Bitmap32& target, const OverlayText& overlay, const TextContext& context);

// An item's caption; nothing for an empty caption or without a renderer.
void DrawItemCaption(gfx::Bitmap32& target, const OverlayText& caption, const TextContext& context);

}  // namespace compose
