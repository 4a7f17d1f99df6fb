#include "gfx/compose/picture_layer.h"

#include "gfx/draw.h"
#include "gfx/stretch.h"

namespace compose {

void ApplyMaskAlpha(gfx::Bitmap32& layer, const gfx::Bitmap32& maskLayer) {
    for (int y = 0; y < layer.height(); ++y) {
        gfx::Pixel* row = layer.row(y);
        const gfx::Pixel* maskRow = y < maskLayer.height() ? maskLayer.row(y) : nullptr;
        for (int x = 0; x < layer.width(); ++x) {
            const gfx::Pixel alpha = maskRow && x < maskLayer.width() ? gfx::BlueOf(maskRow[x]) : 0;
            row[x] = (row[x] & 0x00FFFFFFu) | (alpha << 24);
        }
    }
}

void DrawPictureLayer(const gfx::Bitmap32& picture, gfx::Bitmap32& target, const gfx::Rect& placement, bool makeOpaque,
                      const gfx::Bitmap32* mask) {
    const gfx::Rect visible = gfx::Intersect(placement, target.bounds());
    if (visible.empty()) return;

    // Bilinear filtering treats every channel on its own, so the colours of an opaque stretch do
    // not depend on the picture's alpha: forcing alpha 255 afterwards, on the placed pixels only,
    // equals making the (much larger) photo opaque first.
    if (!mask) {
        // Without a mask the layer would be transparent outside the placement and hold the
        // stretched picture inside it, so blending it equals drawing the stretch directly.
        gfx::Stretch(target, placement, picture, picture.bounds(),
                     {gfx::Filter::Linear, makeOpaque ? gfx::DrawMode::Opaque : gfx::DrawMode::Blend, 255});
        if (makeOpaque) gfx::SetAlpha(target, visible, 255);
        return;
    }

    // The mask layer is black outside the placement, so the layer only matters where the
    // placement is visible: both are kept to that part of the target. The mask decides the
    // layer's alpha, whatever the picture's was.
    const gfx::Rect local = gfx::Offset(placement, -visible.left, -visible.top);
    gfx::Bitmap32 maskLayer(visible.width(), visible.height(), gfx::kOpaqueBlack);
    gfx::Stretch(maskLayer, local, *mask, mask->bounds(), {gfx::Filter::Linear, gfx::DrawMode::Blend, 255});

    // Source-over onto a fully transparent layer leaves the source's own colours.
    gfx::Bitmap32 layer(visible.width(), visible.height(), 0);
    gfx::Stretch(layer, local, picture, picture.bounds(), {gfx::Filter::Linear, gfx::DrawMode::Opaque, 255});
    ApplyMaskAlpha(layer, maskLayer);
    gfx::Blend(target, visible.left, visible.top, layer);
}

}  // namespace compose
