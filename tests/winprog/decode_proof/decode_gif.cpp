/*
 * Decodes the first frame of a GIF held in memory into an RGBA picture the size of the GIF's
 * logical screen. giflib pulls its bytes through ReadFromMemory, which moves a MemoryReader's
 * position forward, and the unique_ptr with CloseGif closes the handle on every exit, including
 * the throws from Fail. The frame is placed at its Left and Top offsets and clipped to the screen.
 * Pixels outside the frame, transparent pixels and indices past the palette stay zero, so they
 * come out as transparent black.
 */
#include "decoders.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <gif_lib.h>

namespace proof {
namespace {

struct MemoryReader {
    Bytes data;
    std::size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int size)
{
    auto& reader = *static_cast<MemoryReader*>(gif->UserData);
    // Clamps the request to the bytes still unread, so pos never passes the end: with 10 bytes
    // left and 16 asked, 10 are copied, and a later call copies 0.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), reader.data.size() - reader.pos);
    std::memcpy(buffer, reader.data.data() + reader.pos, n);
    reader.pos += n;
    return static_cast<int>(n);
}

struct CloseGif {
    void operator()(GifFileType* gif) const
    {
        // A deleter cannot report failure, so the close error is dropped.
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

[[noreturn]] void Fail(int error)
{
    const char* text = GifErrorString(error);
    throw DecodeError(std::string("giflib: ") + (text ? text : "unknown error"));
}

}  // namespace

Image DecodeGif(Bytes data)
{
    MemoryReader reader{data, 0};
    int error = 0;
    std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&reader, ReadFromMemory, &error));
    if (!gif)
        Fail(error);
    if (DGifSlurp(gif.get()) != GIF_OK)
        Fail(gif->Error);
    if (gif->ImageCount < 1)
        throw DecodeError("GIF has no frame");

    const SavedImage& frame = gif->SavedImages[0];
    const GifImageDesc& desc = frame.ImageDesc;
    // A frame's own colour table overrides the screen's global one.
    const ColorMapObject* palette = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!palette)
        throw DecodeError("GIF frame has no colour table");
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    // Its result is ignored. Without a graphics control extension, TransparentColor stays
    // NO_TRANSPARENT_COLOR, which no palette index equals.
    DGifSavedExtensionToGCB(gif.get(), 0, &control);

    Image out;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.rgba.assign(std::size_t(out.width) * out.height * 4, 0);
    for (int y = 0; y < desc.Height; ++y) {
        const int screen_y = desc.Top + y;
        if (screen_y < 0 || screen_y >= out.height)
            continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int screen_x = desc.Left + x;
            // RasterBits holds one palette index per pixel, row by row at the frame's own width.
            // For example, a 10-wide frame at Left 5 on an 8-wide screen keeps only x 0 to 2.
            const int index = frame.RasterBits[std::size_t(y) * desc.Width + x];
            if (screen_x < 0 || screen_x >= out.width || index == control.TransparentColor ||
                index >= palette->ColorCount)
                continue;
            const GifColorType& colour = palette->Colors[index];
            std::uint8_t* pixel = &out.rgba[(std::size_t(screen_y) * out.width + screen_x) * 4];
            pixel[0] = colour.Red;
            pixel[1] = colour.Green;
            pixel[2] = colour.Blue;
            pixel[3] = 255;
        }
    }
    return out;
}

}  // namespace proof
