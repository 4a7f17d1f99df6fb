#include "saver/banner.h"

#include <windows.h>

#include <cstring>

#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "win/handles.h"

namespace saver {

namespace {

// A BMP file through GDI into a top-down 32-bit bitmap of its size.
gfx::Bitmap32 DecodeBmp(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    BITMAPFILEHEADER file{};
    std::memcpy(&file, bytes.data(), sizeof file);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data() + sizeof file);
    if (file.bfOffBits >= bytes.size() || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return {};
    const int width = info->bmiHeader.biWidth;
    const int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return {};
    // GDI reads the pixel data and colour table where the headers say: both must lie in the bytes.
    const size_t available = bytes.size() - file.bfOffBits;
    const uint32_t bpp = info->bmiHeader.biBitCount;
    const size_t colors = info->bmiHeader.biClrUsed ? info->bmiHeader.biClrUsed : (bpp <= 8 ? (size_t(1) << bpp) : 0);
    if (sizeof file + info->bmiHeader.biSize + colors * sizeof(RGBQUAD) + 12 > bytes.size()) return {};
    const bool compressed = info->bmiHeader.biCompression == BI_RLE8 || info->bmiHeader.biCompression == BI_RLE4;
    const size_t stride = (size_t(width) * bpp + 31) / 32 * 4;
    if (compressed ? info->bmiHeader.biSizeImage > available : stride * size_t(height) > available) return {};
    if (!compressed && info->bmiHeader.biCompression != BI_RGB && info->bmiHeader.biCompression != BI_BITFIELDS)
        return {};

    gfx::Bitmap32 out(width, height);
    BITMAPINFO target{};
    target.bmiHeader.biSize = sizeof(target.bmiHeader);
    target.bmiHeader.biWidth = width;
    target.bmiHeader.biHeight = -height;
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    win::UniqueGdiObject dib(::CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || !bits) return {};
    win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    {
        win::SelectedObject selected(dc.get(), dib.get());
        if (::StretchDIBits(dc.get(), 0, 0, width, height, 0, 0, width, height, bytes.data() + file.bfOffBits, info,
                            DIB_RGB_COLORS, SRCCOPY) == 0)
            return {};
        ::GdiFlush();
    }
    std::memcpy(out.data(), bits, out.byteSize());
    for (int y = 0; y < height; ++y)
        for (gfx::Pixel* p = out.row(y); p != out.row(y) + width; ++p) *p |= 0xFF000000u;
    return out;
}

}  // namespace

gfx::Bitmap32 LoadBannerPicture(const std::filesystem::path& programPath, const package::Package& p) {
    if (p.Trailer.ConfigBannerSize <= 0) return {};
    std::optional<package::InputFile> file = package::InputFile::Open(programPath);
    if (!file) return {};
    package::VectorSink sink;
    if (!package::ExtractEntry(*file, package::SectionEntry(p, package::Section::ConfigBanner), sink).complete)
        return {};
    return DecodeBmp(sink.bytes());
}

}  // namespace saver
