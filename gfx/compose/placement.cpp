/*
 * Turns a size mode or an overlay position into the rectangle a picture or overlay covers on a
 * frame, left unclipped. PlacePicture dispatches each mode to fitting, stretching or own-size
 * helpers. The two fits round differently: FitRect rounds half to even, while FitTruncated
 * truncates. Random modes draw offsets from the caller's source, horizontal before vertical.
 */
#include "gfx/compose/placement.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace compose {
namespace {

// The real quotient a / b rounded to the nearest integer, ties to the even neighbour.
int RoundQuotientHalfEven(int64_t a, int64_t b) {
    return int(std::nearbyint(double(a) / double(b)));  // the default rounding mode is half-even
}

// Fit, then move the centred rectangle to a random offset along each axis it leaves room in.
gfx::Rect FitThenRandom(int W, int H, int w, int h, common::RandomSource& random) {
    // The fit leaves slack on one axis only, split as a margin of r.left (or r.top) on each side.
    // An offset drawn from Below(2 * left) keeps the size and slides the rectangle across that
    // slack.
    gfx::Rect r = FitRect(W, H, w, h);
    if (r.left > 0) {
        const int n = random.Below(2 * r.left);
        r.right = r.right - r.left + n;
        r.left = n;
    }
    if (r.top > 0) {
        const int n = random.Below(2 * r.top);
        r.bottom = r.bottom - r.top + n;
        r.top = n;
    }
    return r;
}

gfx::Rect OwnSizeCentred(int W, int H, int w, int h) {
    // Division truncates toward zero, so a 2000-wide picture on a 1920 frame gets x = -40 and its
    // middle shows.
    const int x = (W - w) / 2;
    const int y = (H - h) / 2;
    return gfx::Rect::FromSize(x, y, w, h);
}

// A picture larger than the frame moves into negative offsets, so a random part of it shows.
gfx::Rect OwnSizeRandom(int W, int H, int w, int h, common::RandomSource& random) {
    const int dx = W - w;
    const int dy = H - h;
    // A negative slack negates the drawn offset. For example, with W 1920 and w 2000, x =
    // -Below(80).
    const int x = random.Below(std::abs(dx)) * (dx > 0 ? 1 : -1);
    const int y = random.Below(std::abs(dy)) * (dy > 0 ? 1 : -1);
    return gfx::Rect::FromSize(x, y, w, h);
}

// Truncating integer arithmetic, so the covered width or height is always even.
gfx::Rect FitTruncated(int W, int H, int w, int h) {
    if (w <= 0 || h <= 0) return gfx::Rect::FromSize(W / 2, H / 2, 0, 0);
    // For example, a 1920x1080 frame and an 800x600 picture give 2.4 > 1.8, so sw = 1440 and the
    // span is 240..1680. An odd sw such as 1441 loses one column when halved.
    if (double(W) / w > double(H) / h) {
        const int sw = int(int64_t(w) * H / h);
        return {W / 2 - sw / 2, 0, sw / 2 + W / 2, H};
    }
    const int sh = int(int64_t(h) * W / w);
    return {0, H / 2 - sh / 2, W, sh / 2 + H / 2};
}

}  // namespace

gfx::Rect FitRect(int A, int B, int c, int d) {
    int e = A;
    int f = B;
    if (A != 0 && B != 0 && c != 0 && d != 0) {
        // Content at least as wide in ratio keeps the full width and rounds its height; narrower
        // content keeps the height and rounds its width.
        if (double(c) / d >= double(A) / B) {
            f = RoundQuotientHalfEven(int64_t(A) * d, c);
        } else {
            e = RoundQuotientHalfEven(int64_t(B) * c, d);
        }
    }
    const int left = (A - e) / 2;
    const int top = (B - f) / 2;
    return gfx::Rect::FromSize(left, top, e, f);
}

gfx::Rect PlacePicture(int mode, int W, int H, int w, int h, common::RandomSource& random) {
    switch (mode) {
        case kSizeFit:
            return FitTruncated(W, H, w, h);
        case kSizeStretch:
            return {0, 0, W, H};
        case kSizeOwnCentred:
            return OwnSizeCentred(W, H, w, h);
        case kSizeOwnRandom:
            return OwnSizeRandom(W, H, w, h, random);
        case kSizeFitBigCentred:
            // Only a picture larger on some axis is fitted, using FitRect's rounding rather than
            // kSizeFit's truncation; a smaller one keeps its own size.
            return h > H || w > W ? FitRect(W, H, w, h) : OwnSizeCentred(W, H, w, h);
        case kSizeFitBigRandom:
            return W < w || H < h ? FitThenRandom(W, H, w, h, random) : OwnSizeRandom(W, H, w, h, random);
        default:
            return FitThenRandom(W, H, w, h, random);
    }
}

gfx::Rect PlaceOverlay(int TW, int TH, int ow, int oh, const OverlayPlace& place) {
    enum Align { kStart, kEnd, kMiddle };
    struct Alignment {
        Align horizontal;
        Align vertical;
    };
    static constexpr std::array<Alignment, 7> kAlignments = {{
        {kStart, kStart},   // top-left
        {kEnd, kStart},     // top-right
        {kMiddle, kStart},  // top-centre
        {kStart, kEnd},     // bottom-left
        {kEnd, kEnd},       // bottom-right
        {kMiddle, kEnd},    // bottom-centre
        {kMiddle, kMiddle}, // centre
    }};
    // Codes outside the table fall back to centre.
    const Alignment a =
        place.position >= 0 && place.position < int(kAlignments.size()) ? kAlignments[size_t(place.position)]
                                                                         : kAlignments[kCentre];
    const auto offset = [](Align align, int total, int size, int margin) {
        switch (align) {
            case kStart:
                return margin;
            case kEnd:
                return total - size - margin;
            case kMiddle:
                break;
        }
        // A middle alignment adds the margin. For example, on a 1920-wide target with a 200-wide
        // overlay and margin 10, middle gives 870 and end gives 1710.
        return (total - size) / 2 + margin;
    };
    return gfx::Rect::FromSize(offset(a.horizontal, TW, ow, place.marginX), offset(a.vertical, TH, oh, place.marginY),
                               ow, oh);
}

}  // namespace compose
