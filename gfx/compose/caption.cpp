/*
 * Draws a block of text onto a bitmap: it measures the text with the context's renderer, places
 * that size with PlaceOverlay, fills an optional padded box, then draws an optional shadow and the
 * text. DrawOverlayText dereferences context.renderer without checking it, so DrawItemCaption is
 * the guarded entry that skips empty text or a missing renderer.
 */
#include "gfx/compose/caption.h"

#include "gfx/draw.h"
#include "gfx/text/text_layout.h"

namespace compose {
namespace {

// With a text rectangle of (20, 30, 120, 50), the box is (15, 25, 125, 55).
constexpr int kBoxPadding = 5;
constexpr gfx::Pixel kShadowColour = gfx::kOpaqueBlack;

}  // namespace

gfx::Rect DrawOverlayText(gfx::Bitmap32& target, const OverlayText& overlay, const TextContext& context) {
    // Must not be null: only DrawItemCaption checks it.
    text::TextRenderer& renderer = *context.renderer;
    text::FontRequest font;
    font.name = overlay.font;
    font.points = overlay.points;
    font.style = overlay.style;
    font.dpi = context.dpi;

    const text::TextSize size = text::MeasureText(renderer, font, overlay.text);
    const gfx::Rect g = PlaceOverlay(target.width(), target.height(), size.width, size.height, overlay.place);

    if (!overlay.transparent) {
        gfx::FillRect(target, {g.left - kBoxPadding, g.top - kBoxPadding, g.right + kBoxPadding, g.bottom + kBoxPadding},
                      ToArgb(overlay.boxColour, context.systemColours));
    }

    const gfx::Pixel colour = ToArgb(overlay.colour, context.systemColours);
    // The anti-aliased path splits the text and steps y by the renderer's line height itself. The
    // plain path hands the whole multi-line text to DrawTextPlain.
    if (overlay.antialias) {
        const int lineHeight = renderer.LineHeight(font);
        int y = g.top;
        for (auto line : text::SplitLines(overlay.text)) {
            // The shadow is drawn before the text so the text covers it.
            if (overlay.shadow) text::DrawLineAntialiased(target, renderer, font, line, g.left + 1, y + 1, kShadowColour);
            text::DrawLineAntialiased(target, renderer, font, line, g.left, y, colour);
            y += lineHeight;
        }
    } else {
        if (overlay.shadow) text::DrawTextPlain(target, renderer, font, overlay.text, g.left + 1, g.top + 1, kShadowColour);
        text::DrawTextPlain(target, renderer, font, overlay.text, g.left, g.top, colour);
    }
    return g;
}

void DrawItemCaption(gfx::Bitmap32& target, const OverlayText& caption, const TextContext& context) {
    if (caption.text.empty() || !context.renderer) return;
    DrawOverlayText(target, caption, context);
}

}  // namespace compose
