#include "gfx/compose/frame.h"

#include <utility>

#include "gfx/compose/picture_layer.h"
#include "gfx/compose/placement.h"
#include "gfx/compose/transparent_colour.h"
#include "gfx/draw.h"
#include "gfx/image_effects.h"

namespace compose {
namespace {

gfx::Bitmap32 BackgroundCopy(const FrameRequest& request) {
    const gfx::Bitmap32* bg = request.background;
    if (bg && bg->width() == request.width && bg->height() == request.height) return *bg;  // the usual case
    gfx::Bitmap32 frame(request.width, request.height, gfx::kOpaqueBlack);
    if (bg) gfx::Copy(frame, 0, 0, *bg);
    return frame;
}

// The background into `frame` (whose memory is kept when it has the size) everywhere but
// `covered`, which the caller paints over completely: a fitted photo hides most of the background,
// and copying that part too would cost a frame's worth of memory traffic for nothing.
void BackgroundAround(const FrameRequest& request, const gfx::Rect& covered, gfx::Bitmap32& frame) {
    if (frame.width() != request.width || frame.height() != request.height ||
        frame.byteSize() != size_t(request.width) * size_t(request.height) * sizeof(gfx::Pixel))
        frame.SetSize(request.width, request.height);
    const gfx::Bitmap32* bg = request.background;
    const bool whole = bg && bg->width() == request.width && bg->height() == request.height;
    const auto span = [&](int y, int x0, int x1) {
        if (x1 <= x0) return;
        gfx::Pixel* out = frame.row(y) + x0;
        if (whole) {
            gfx::CopyPixels(out, bg->row(y) + x0, size_t(x1 - x0));
            return;
        }
        for (int x = x0; x < x1; ++x)
            out[x - x0] = bg && x < bg->width() && y < bg->height() ? bg->at(x, y) : gfx::kOpaqueBlack;
    };
    for (int y = 0; y < request.height; ++y) {
        if (y < covered.top || y >= covered.bottom) {
            span(y, 0, request.width);
        } else {
            span(y, 0, covered.left);
            span(y, covered.right, request.width);
        }
    }
}

void DrawOverlays(gfx::Bitmap32& target, const FrameRequest& request) {
    if (request.logo) StampLogo(target, *request.logo);
    if (request.caption) DrawItemCaption(target, *request.caption, request.text);
}

}  // namespace

gfx::Bitmap32 PreparePicture(gfx::Bitmap32 picture, unsigned imageFlags) {
    // Blending a straight-alpha pixel over transparent black scales its colour by its alpha; the
    // picture is then opaque.
    gfx::Pixel* p = picture.data();
    for (size_t i = 0, n = picture.byteSize() / sizeof(gfx::Pixel); i < n; ++i) {
        const uint8_t alpha = gfx::AlphaOf(p[i]);
        if (alpha == 255) continue;  // photos: every pixel
        p[i] = (alpha == 0 ? 0 : gfx::BlendPixel(0, p[i])) | 0xFF000000u;
    }
    gfx::ApplyImageEffects(picture, imageFlags);
    return picture;
}

gfx::Bitmap32 PrepareGifPicture(gfx::Bitmap32 picture, bool transparent, ColorRef backgroundColour,
                                unsigned imageFlags, const SystemColorLookup& systemColours) {
    if (transparent) {
        ClearTransparentPixels(picture, backgroundColour, systemColours);
    } else {
        gfx::SetAlpha(picture, 255);
    }
    gfx::ApplyImageEffects(picture, imageFlags);
    return picture;
}

ComposedFrame ComposeFrame(const FrameRequest& request, const gfx::Bitmap32& picture, common::RandomSource& random,
                           gfx::Bitmap32 recycled) {
    ComposedFrame out{std::move(recycled), {}};
    const int w = request.ownWidth > 0 ? request.ownWidth : picture.width();
    const int h = request.ownHeight > 0 ? request.ownHeight : picture.height();
    out.placement = PlacePicture(request.sizeMode, request.width, request.height, w, h, random);
    // An opaque picture without a mask overwrites every pixel of its visible placement.
    const bool covers = !request.isGif && !request.mask && !picture.empty();
    const gfx::Rect covered = covers ? gfx::Intersect(out.placement, {0, 0, request.width, request.height}) : gfx::Rect{};
    BackgroundAround(request, covered, out.frame);
    DrawPictureLayer(picture, out.frame, out.placement, !request.isGif, request.mask);
    DrawOverlays(out.frame, request);
    return out;
}

gfx::Bitmap32 ComposeBackdrop(const FrameRequest& request) {
    gfx::Bitmap32 backdrop = BackgroundCopy(request);
    DrawOverlays(backdrop, request);
    return backdrop;
}

}  // namespace compose
