// videoplay <file> <size mode> <seconds> [mute] [repeat]
//
// A full-screen window (dark grey, as the background around a video) plays the file through the
// video player for at most `seconds`. Log lines:
//   <ms> opening                                   the player is asked to play the file
//   <ms> playing <left> <top> <width> <height>     the panel, screen coordinates
//   <ms> ended                                     the player reported the end; the program exits 0
//   <ms> timeout                                   `seconds` passed first; exit code 4
// Exit code 3 when the file does not play (the reason on stderr), 1 on bad arguments.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/random.h"
#include "display_window.h"
#include "run_log.h"
#include "saver/video_player.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: videoplay <file> <size mode> <seconds> [mute] [repeat]\n");
        return 1;
    }
    const winprog::RunLog log;
    saver::VideoPlayer::Request request;
    request.file = argv[1];
    request.sizeMode = std::atoi(argv[2]);
    const double seconds = std::atof(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const std::string flag = argv[i];
        request.mute |= flag == "mute";
        request.repeat |= flag == "repeat";
    }
    request.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    request.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);

    const gfx::Bitmap32 background(request.screenWidth, request.screenHeight, 0xFF303030u);
    winprog::DisplayWindow window(L"Video Play Test", 0, 0, background);
    saver::VideoPlayer player(window.hwnd());
    player.SetOnEnded([&] {
        log.Line("ended");
        ::PostQuitMessage(0);
    });

    common::SeededRandom random(7);
    std::wstring error;
    log.Line("opening");
    if (!player.Play(request, random, &error)) {
        std::fprintf(stderr, "%ls\n", error.c_str());
        return 3;
    }
    const auto& p = player.place();
    log.Line("playing " + std::to_string(p.left) + " " + std::to_string(p.top) + " " + std::to_string(p.width) + " " +
             std::to_string(p.height));
    // WM_QUIT from the end handler gives 0; the time limit gives 0 too, told apart by Playing().
    winprog::RunMessageLoop(int(seconds * 1000));
    if (player.Playing()) {
        log.Line("timeout");
        return 4;
    }
    return 0;
}
