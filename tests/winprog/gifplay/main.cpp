// gifplay <file.gif> <seconds> <backdrop RRGGBB> <scale>
//
// A 320 x 240 window at (100, 100) shows the GIF at `scale` times its size with its top-left
// corner at (20, 20) over a plain backdrop, then animates it for `seconds`. Log lines:
//   <ms> loaded <frames> <loops 0|1> <transparent 0|1> <delay ms of each frame...>
//   <ms> animate
//   <ms> frame <k> [halted]      every frame the player drew; "halted" when no tick follows
//   <ms> end
// Exit code 2 when the file does not decode, 1 on bad arguments.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "display_window.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/picture_layer.h"
#include "run_log.h"
#include "saver/gif_player.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: gifplay <file.gif> <seconds> <backdrop RRGGBB> <scale>\n");
        return 1;
    }
    const winprog::RunLog log;
    const double seconds = std::atof(argv[2]);
    const unsigned rgb = unsigned(std::strtoul(argv[3], nullptr, 16));
    const int scale = std::atoi(argv[4]);
    const compose::ColorRef backColour = compose::MakeColorRef(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));

    saver::GifPlayer player;
    std::string error;
    if (!player.Load(argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const auto& gif = player.Animation();
    std::string loaded = "loaded " + std::to_string(gif.frameCount()) + " " + std::to_string(gif.loops()) + " " +
                         std::to_string(player.Transparent());
    for (int k = 0; k < gif.frameCount(); ++k) loaded += " " + std::to_string(gif.frame(k).delayMs);
    log.Line(loaded);

    // The first frame as the show composes it; later frames come from the player.
    const gfx::Bitmap32 backdrop(320, 240, compose::ToArgb(backColour));
    const gfx::Rect placement{20, 20, 20 + gif.width() * scale, 20 + gif.height() * scale};
    gfx::Bitmap32 frame = backdrop;
    compose::DrawPictureLayer(compose::PrepareGifPicture(player.FirstFrame(), player.Transparent(), backColour, 0),
                              frame, placement, false, nullptr);
    winprog::DisplayWindow window(L"GIF Play Test", 100, 100, frame);

    player.SetScene(backdrop, placement, window.hwnd(), window.display(), backColour);
    player.SetFrameLog([&](int k) { log.Line("frame " + std::to_string(k) + (player.Animating() ? "" : " halted")); });
    player.Animate();
    log.Line("animate");
    winprog::RunMessageLoop(int(seconds * 1000));
    player.Stop();
    log.Line("end");
    return 0;
}
