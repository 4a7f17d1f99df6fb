// framerender <screen saver> <item> <width> <height> <out.png>
//
// Composes item <item> of the package in <screen saver> on its first background at width x height,
// with the code the saver uses, and writes it as PNG. Random choices of the package (colours,
// places) come from a fixed seed, so they need not match a run of the saver.

#include <cstdio>
#include <exception>
#include <string>

#include "common/package/file_io.h"
#include "gfx/compose/colorref.h"
#include "gfx/slide/slide_composer.h"
#include "gfx/text/text_renderer.h"
#include "png_file.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fputs("usage: framerender <screen saver> <item> <width> <height> <out.png>\n", stderr);
        return 2;
    }
    try {
        std::optional<package::InputFile> file = package::InputFile::Open(argv[1]);
        if (!file) throw std::runtime_error(std::string("cannot open ") + argv[1]);
        const package::Package p = package::ReadPackage(*file);
        const int item = std::stoi(argv[2]), width = std::stoi(argv[3]), height = std::stoi(argv[4]);
        std::unique_ptr<text::TextRenderer> renderer = text::CreateSystemTextRenderer();
        common::SeededRandom random(1);
        slide::SlideComposer composer(p, *file, width, height, {nullptr, {}, renderer.get(), 96}, random);
        const std::optional<slide::ItemFrame> frame = composer.ComposeItem(item);
        if (!frame) throw std::runtime_error("item " + std::to_string(item) + " gives no picture");
        WritePng(argv[5], frame->composed.frame);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "framerender: %s\n", e.what());
        return 1;
    }
    return 0;
}
