// videoplay <file> <size mode> <seconds> [mute] [repeat]
//
// A full-screen window (dark grey, as the background around a video) plays a copy of the file
// through the video player for at most `seconds`; the player removes the copy once its device has
// closed. Log lines:
//   <ms> opening                                   the player is asked to play the copy
//   <ms> asked <us>                                Play returned after <us> microseconds
//   <ms> playing <left> <top> <width> <height>     the panel, screen coordinates
//   <ms> ended                                     the player reported the end; the program exits 0
//   <ms> timeout                                   `seconds` passed first; exit code 4
// Exit code 3 when the file does not play (the reason on stderr), 1 on bad arguments.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/package/files_in_use.h"
#include "common/package/temp_file.h"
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
    const std::filesystem::path original = argv[1];
    std::filesystem::path copy = original;
    copy.replace_filename(original.stem().string() + "-playing" + original.extension().string());
    std::error_code copyError;
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing, copyError);
    if (copyError) {
        std::fprintf(stderr, "cannot copy the clip: %s\n", copyError.message().c_str());
        return 1;
    }
    request.file = package::TempFile(copy);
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
    package::FilesInUse filesInUse;
    saver::VideoPlayer player(window.hwnd(), filesInUse);
    player.SetOnStarted([&] {
        const auto& p = player.place();
        log.Line("playing " + std::to_string(p.left) + " " + std::to_string(p.top) + " " + std::to_string(p.width) +
                 " " + std::to_string(p.height));
    });
    player.SetOnEnded([&] {
        log.Line("ended");
        ::PostQuitMessage(0);
    });
    player.SetOnFailed([&](const std::wstring& error) {
        std::fprintf(stderr, "%ls\n", error.c_str());
        ::PostQuitMessage(3);
    });

    common::SeededRandom random(7);
    log.Line("opening");
    const auto asked = std::chrono::steady_clock::now();
    player.Play(std::move(request), random);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - asked);
    log.Line("asked " + std::to_string(took.count()));
    // WM_QUIT from the end handler gives 0, from a failure 3; the time limit gives 0 too, told
    // apart by Playing().
    if (winprog::RunMessageLoop(int(seconds * 1000)) == 3) return 3;
    if (player.Playing()) {
        log.Line("timeout");
        return 4;
    }
    return 0;
}
