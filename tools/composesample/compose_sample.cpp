// Writes sample frames so a person can look at the composition: compose_sample [output folder].
//   compose-sample.png    a masked picture on a gradient with logo and captions
//   compose-gradients.png the eight background styles
//   compose-captions.png  caption options side by side

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/codec/png_encoder.h"
#include "gfx/compose/background.h"
#include "gfx/compose/caption.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/gradient.h"
#include "gfx/compose/logo.h"
#include "gfx/draw.h"
#include "gfx/region.h"

namespace {

using compose::MakeColorRef;

// Writes the bitmap as an RGBA PNG; throws std::runtime_error naming the file on failure.
void WritePng(const std::string& path, const gfx::Bitmap32& bitmap) {
    // The whole PNG is encoded in memory first and then written in a single call.
    const std::vector<uint8_t> bytes = gfx::codec::EncodePng(bitmap, gfx::codec::PngChannels::kRgba);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // flush catches both a failed open and a failed write, because write does nothing on a failed
    // stream. The exception names the path, and main prints it.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

// A picture with colour, fine detail and hard edges, so scaling and masking show.
gfx::Bitmap32 TestPicture(int w, int h) {
    gfx::Bitmap32 p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // fx and fy run from 0 up to just under 1, so the second channel rises left to right
            // and the third top to bottom. The fourth alternates between 220 and 90 on a 20-pixel
            // checkerboard: (25,5) has 1 + 0 odd, so it gets 90.
            const double fx = double(x) / w, fy = double(y) / h;
            const bool check = ((x / 20) + (y / 20)) % 2 == 0;
            p.at(x, y) = gfx::MakePixel(255, uint8_t(255 * fx), uint8_t(255 * fy), uint8_t(check ? 220 : 90));
        }
    }
    // The ellipse covers the middle half of each side, and the triangle is filled after it, on
    // top. For 800×500 the apex is (400,135) and the base runs from (230,355) to (570,355).
    gfx::FillRegion(p, gfx::Region::Ellipse({w / 4, h / 4, w * 3 / 4, h * 3 / 4}), 0xFFFFFFFFu);
    gfx::FillRegion(p, gfx::Region::Triangle({w / 2, h / 4 + 10}, {w / 4 + 30, h * 3 / 4 - 20}, {w * 3 / 4 - 30, h * 3 / 4 - 20}),
                    0xFFCC2200u);
    return p;
}

// White in the middle fading to black at the edges: a vignette.
gfx::Bitmap32 VignetteMask(int w, int h) {
    gfx::Bitmap32 m(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // dx and dy reach ±1 at the middle of each edge. v = 1.6 − 1.6·r is white for r ≤
            // 0.375 and black from r = 1. At r = 0.6 it is 0.64, giving 163; the corners, at r ≈
            // 1.41, are black.
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double v = std::clamp(1.6 - 1.6 * std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            const auto g = uint8_t(std::lround(255 * v));
            m.at(x, y) = gfx::MakePixel(255, g, g, g);
        }
    }
    return m;
}

compose::Logo MakeLogo(text::TextRenderer& renderer) {
    // Drawn on black so the black key cuts it out, as a logo file with a black surround would.
    gfx::Bitmap32 file(150, 44, gfx::kOpaqueBlack);
    gfx::FillRegion(file, gfx::Region::RoundRect({0, 0, 150, 44}, 16, 16), 0xFFF0C020u);
    compose::OverlayText label;
    label.text = "LOGO";
    label.colour = MakeColorRef(30, 30, 60);
    label.points = 18;
    label.style = text::kBold;
    label.transparent = true;
    label.antialias = true;
    DrawOverlayText(file, label, {&renderer, {}, 96});
    // The 0x000000 key matches the black surround of the logo bitmap. The logo sits in the
    // bottom-right corner, offset 20 by 20.
    return {compose::PrepareLogo(file, 0x000000), {compose::kBottomRight, 20, 20}};
}

void SampleFrame(const std::string& dir, text::TextRenderer& renderer) {
    const int W = 1280, H = 720;
    gfx::Bitmap32 background(W, H);
    compose::BackgroundSettings settings;
    settings.colour1 = MakeColorRef(20, 30, 80);
    settings.colour2 = MakeColorRef(120, 170, 230);
    settings.gradientStyle = 8;
    common::SeededRandom random(1);
    compose::PaintInitialBackground(background, settings, {}, random);

    const compose::Logo logo = MakeLogo(renderer);
    compose::OverlayText caption;
    // "\r\n" separates caption lines, as in the two-line sample in Captions.
    caption.text = "Sunset over the harbour\r\nCaf\xC3\xA9 terrace, 2009";
    caption.colour = MakeColorRef(255, 255, 255);
    caption.boxColour = MakeColorRef(40, 40, 40);
    caption.points = 16;
    caption.place = {compose::kBottomCentre, 0, 40};
    caption.antialias = true;
    caption.shadow = true;

    compose::FrameRequest request;
    request.width = W;
    request.height = H;
    // background, logo, mask and caption are passed as pointers to locals of this function, so
    // they must stay alive until ComposeFrame returns.
    request.background = &background;
    request.logo = &logo;
    request.text = {&renderer, {}, 96};
    request.sizeMode = compose::kSizeOwnCentred;
    const gfx::Bitmap32 mask = VignetteMask(300, 200);
    request.mask = &mask;
    request.caption = &caption;

    gfx::Bitmap32 picture = compose::PreparePicture(TestPicture(800, 500), 0);
    const compose::ComposedFrame frame = compose::ComposeFrame(request, picture, random);

    // A plain caption in the top-left corner with a box, to compare with the smooth one.
    compose::OverlayText plain;
    plain.text = "Plain caption (no anti-aliasing)";
    plain.colour = MakeColorRef(0, 0, 0);
    plain.boxColour = MakeColorRef(255, 255, 225);
    plain.font = "Arial";
    plain.points = 12;
    plain.place = {compose::kTopLeft, 20, 20};
    gfx::Bitmap32 out = frame.frame;
    // The plain caption uses the same renderer and settings as the composed frame, so the only
    // differences are its own options.
    DrawOverlayText(out, plain, request.text);
    WritePng(dir + "/compose-sample.png", out);
}

void Gradients(const std::string& dir) {
    const int w = 320, h = 240;
    // Four columns and two rows of 320×240 tiles with 8-pixel gutters on all sides: 4·320 + 5·8 =
    // 1320 wide and 2·240 + 3·8 = 504 high.
    gfx::Bitmap32 sheet(4 * w + 5 * 8, 2 * h + 3 * 8, 0xFF808080u);
    for (int style = 1; style <= 8; ++style) {
        gfx::Bitmap32 tile(w, h);
        compose::PaintGradient(tile, compose::GradientKindForStyle(style), 0xFF102060u, tile.bounds(), 0xFFF0C040u);
        // Styles 1–4 fill the top row and 5–8 the bottom row. Style 6 gets column 1 and row 1, so
        // it is placed at (336,256).
        const int col = (style - 1) % 4, row = (style - 1) / 4;
        gfx::Copy(sheet, 8 + col * (w + 8), 8 + row * (h + 8), tile);
    }
    WritePng(dir + "/compose-gradients.png", sheet);
}

void Captions(const std::string& dir, text::TextRenderer& renderer) {
    gfx::Bitmap32 sheet(900, 420, 0xFF3A5F7Fu);
    struct Sample {
        const char* text;
        const char* font;
        unsigned style;
        bool antialias, shadow, transparent;
    };
    const Sample samples[] = {
        {"Verdana plain", "", 0, false, false, false},
        {"Verdana smooth", "", 0, true, false, false},
        {"Bold italic smooth, shadow", "Verdana", text::kBold | text::kItalic, true, true, true},
        {"Underline and strike-out", "Arial", text::kUnderline | text::kStrikeOut, true, false, true},
        {"Times New Roman, two lines\r\nsecond line", "Times New Roman", 0, true, true, false},
    };
    int y = 20;
    for (const auto& s : samples) {
        compose::OverlayText t;
        t.text = s.text;
        t.font = s.font;
        t.style = s.style;
        t.points = 18;
        t.colour = MakeColorRef(255, 250, 230);
        t.boxColour = MakeColorRef(20, 20, 20);
        t.place = {compose::kTopLeft, 20, y};
        t.antialias = s.antialias;
        t.shadow = s.shadow;
        t.transparent = s.transparent;
        // DrawOverlayText returns the rectangle it drew. Each sample starts 20 pixels below the
        // previous one, so taller captions push later ones down instead of overlapping them.
        const gfx::Rect r = DrawOverlayText(sheet, t, {&renderer, {}, 96});
        y = r.bottom + 20;
    }
    WritePng(dir + "/compose-captions.png", sheet);
}

}  // namespace

int main(int argc, char** argv) {
    // The folder defaults to the current directory. It must already exist, because the ofstream
    // does not create it and WritePng then throws.
    const std::string dir = argc > 1 ? argv[1] : ".";
    try {
        // One renderer serves all three sheets. Any exception ends the run with exit code 1, and
        // files written before the error stay in place.
        auto renderer = text::CreateSystemTextRenderer();
        SampleFrame(dir, *renderer);
        Gradients(dir);
        Captions(dir, *renderer);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "compose_sample: %s\n", e.what());
        return 1;
    }
    // Printed only after all three files were written.
    std::printf("wrote compose-sample.png, compose-gradients.png and compose-captions.png to %s\n", dir.c_str());
    return 0;
}
