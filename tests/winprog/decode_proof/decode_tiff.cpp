#include "decoders.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <tiffio.h>

namespace proof {
namespace {

// A read-only memory file for TIFFClientOpen.
struct MemoryFile {
    Bytes data;
    toff_t pos = 0;
    std::string error;  // libtiff's last error message for this file
};

MemoryFile& FileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size)
{
    MemoryFile& file = FileOf(handle);
    if (size <= 0 || file.pos >= file.data.size())
        return 0;
    const auto n = std::min<toff_t>(static_cast<toff_t>(size), file.data.size() - file.pos);
    std::memcpy(buffer, file.data.data() + file.pos, n);
    file.pos += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }

toff_t Seek(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile& file = FileOf(handle);
    const toff_t base = whence == SEEK_CUR ? file.pos : whence == SEEK_END ? file.data.size() : 0;
    file.pos = base + offset;  // reads past the end return nothing
    return file.pos;
}

int Close(thandle_t) { return 0; }
toff_t Size(thandle_t handle) { return FileOf(handle).data.size(); }
int Map(thandle_t, void**, toff_t*) { return 0; }
void Unmap(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    auto& file = *static_cast<MemoryFile*>(user);
    file.error = std::string(module ? module : "libtiff") + ": " + text;
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct CloseTiff {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct FreeOptions {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

}  // namespace

Image DecodeTiff(Bytes data)
{
    MemoryFile file{data, 0, {}};
    std::unique_ptr<TIFFOpenOptions, FreeOptions> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &file);
    std::unique_ptr<TIFF, CloseTiff> tif(TIFFClientOpenExt(
        "memory", "rm", &file, Read, Write, Seek, Close, Size, Map, Unmap, options.get()));
    if (!tif)
        throw DecodeError(file.error.empty() ? "not a TIFF file" : file.error);

    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    Image out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.resize(std::size_t{width} * height * 4);
    // The RGBA interface hands back one uint32 per pixel with R in the low byte, which is R, G, B,
    // A in memory on a little-endian machine.
    auto* raster = reinterpret_cast<uint32_t*>(out.rgba.data());
    // Stop at the first damaged strip; an error libtiff only reported still fails the picture.
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster, ORIENTATION_TOPLEFT, 1) ||
        !file.error.empty())
        throw DecodeError(file.error.empty() ? "TIFFReadRGBAImage failed" : file.error);
    return out;
}

}  // namespace proof
