// Icons, cursors and Windows metafiles through the system: the icon loader turns an icon image
// into bitmaps, GDI plays metafiles into a DIB section.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gfx/codec/decoders.h"
#include "handles/handles.h"

namespace gfx::codec::detail {
namespace {

using OwnedIcon = win::UniqueIcon;
using OwnedBitmap = win::UniqueBitmap;
using OwnedDc = win::UniqueMemoryDc;
using OwnedMetafile = win::UniqueEnhMetafile;
using win::SelectedObject;

// Little-endian reads; the caller must ensure at + 1 (or at + 3 for Le32) lies inside the bytes.
uint16_t Le16(Bytes b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t Le32(Bytes b, size_t at) { return uint32_t(Le16(b, at)) | uint32_t(Le16(b, at + 2)) << 16; }

// A negative height asks GDI for top-down rows, so row 0 of the pixel vectors is the top of the
// picture.
BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A GDI bitmap's rows as 32-bit top-down pixels.
bool ReadBits(HBITMAP bitmap, int width, int height, std::vector<Pixel>& out) {
    OwnedDc dc(CreateCompatibleDC(nullptr));
    BITMAPINFO info = TopDown32(width, height);
    out.assign(size_t(width) * size_t(height), 0);
    // GetDIBits returns the number of scan lines it copied, so anything short of the full height
    // counts as failure.
    return dc && GetDIBits(dc.get(), bitmap, 0, UINT(height), out.data(), &info, DIB_RGB_COLORS) == height;
}

// ---- icons and cursors ----

DecodeResult DecodeIcon(Bytes b, const DecodeOptions& options) {
    // The directory count sits at byte 4, and the 16-byte directory entries start at byte 6.
    if (b.size() < 6) return Fail(PictureFormat::kIcon, "the file ends inside its header");
    const size_t count = Le16(b, 4);
    // The biggest image, and of those the deepest; a 0 in the directory means 256.
    size_t best = SIZE_MAX;
    uint64_t bestScore = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t e = 6 + 16 * i;
        if (e + 16 > b.size()) return Fail(PictureFormat::kIcon, "the file ends inside its directory");
        const uint32_t size = Le32(b, e + 8), offset = Le32(b, e + 12);
        // Entries whose data lies outside the file, or is under 40 bytes, are skipped rather than
        // failing the whole icon; comparing size with b.size() - offset avoids overflow in offset
        // + size.
        if (offset > b.size() || size > b.size() - offset || size < 40) continue;
        const uint64_t w = b[e] ? b[e] : 256, h = b[e + 1] ? b[e + 1] : 256;
        // Area goes above the bit count, so size always wins and depth only breaks ties: 32x32 at
        // 32 bits scores 1024<<8|32 = 262176, below 48x48 at 8 bits (2304<<8|8). On an equal score
        // the earlier entry stays.
        const uint64_t score = (w * h) << 8 | std::min<uint16_t>(Le16(b, e + 6), 255);
        if (best == SIZE_MAX || score > bestScore) {
            best = e;
            bestScore = score;
        }
    }
    if (best == SIZE_MAX) return Fail(PictureFormat::kIcon, "no image of the icon lies inside the file");
    const uint32_t size = Le32(b, best + 8), offset = Le32(b, best + 12);

    // Cursors hold the same images; read as icons they need no hot spot.
    OwnedIcon icon(CreateIconFromResourceEx(const_cast<PBYTE>(b.data() + offset), size, TRUE, 0x00030000, 0, 0,
                                            LR_DEFAULTCOLOR));
    if (!icon) return Fail(PictureFormat::kIcon, "the system cannot read the icon image");
    ICONINFO info{};
    if (!GetIconInfo(icon.get(), &info)) return Fail(PictureFormat::kIcon, "the system cannot read the icon image");
    // GetIconInfo hands out new bitmaps; they are put into owning wrappers at once, before any of
    // the returns below.
    const OwnedBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP maskInfo{};
    if (!mask || !GetObject(mask.get(), sizeof maskInfo, &maskInfo)) {
        return Fail(PictureFormat::kIcon, "the icon has no mask");
    }
    // Monochrome icons keep AND mask over XOR image in one bitmap of twice the height.
    const int width = maskInfo.bmWidth, height = colour ? maskInfo.bmHeight : maskInfo.bmHeight / 2;
    const std::string tooBig = CheckDeclaredSize(width, height, options.maxPixels);
    if (!tooBig.empty()) return Fail(PictureFormat::kIcon, tooBig);

    std::vector<Pixel> andBits, colourBits;
    // Read top-down, the first n mask pixels are the AND mask; for monochrome icons the next n are
    // the XOR image.
    if (!ReadBits(mask.get(), width, colour ? height : 2 * height, andBits) ||
        (colour && !ReadBits(colour.get(), width, height, colourBits))) {
        return Fail(PictureFormat::kIcon, "the icon's bitmaps cannot be read");
    }
    Picture picture;
    picture.format = PictureFormat::kIcon;
    picture.fullWidth = width;
    picture.fullHeight = height;
    picture.bitmap.SetSize(width, height, 0);
    const size_t n = size_t(width) * size_t(height);
    // Alpha counts only if some colour pixel has a nonzero alpha byte; an image whose alpha bytes
    // are all zero falls back to the mask.
    const bool hasAlpha = colour && std::any_of(colourBits.begin(), colourBits.end(), [](Pixel p) { return AlphaOf(p); });
    Pixel* out = picture.bitmap.data();
    for (size_t i = 0; i < n; ++i) {
        const bool masked = (andBits[i] & 0xFFFFFF) != 0;  // set: the screen shows through
        if (!colour) {
            const bool white = (andBits[n + i] & 0xFFFFFF) != 0;
            // Monochrome: masked pixels become transparent, even when the XOR bit is set; the rest
            // become opaque white or black.
            out[i] = masked ? 0 : white ? 0xFFFFFFFFu : kOpaqueBlack;
        } else if (hasAlpha) {
            // With real alpha the mask is ignored, and pixels of zero alpha become transparent
            // black.
            out[i] = AlphaOf(colourBits[i]) ? colourBits[i] : 0;
        } else {
            // Without alpha the mask decides visibility, and the colour gets a full alpha byte.
            out[i] = masked ? 0 : (colourBits[i] | 0xFF000000u);
        }
    }
    return DecodeResult::Ok(std::move(picture));
}

// ---- metafiles ----

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// The placeable header is stripped before the Windows metafile data is handed to GDI.
constexpr size_t kPlaceableHeaderSize = 22;
// Pixels per inch used to turn physical metafile sizes into pixels.
constexpr int kScreenDpi = 96;

// The metafile as an enhanced one, and its size in pixels when the file states it.
struct Loaded {
    // An enhanced-metafile handle, also for Windows metafiles, which are converted on load.
    OwnedMetafile metafile;
    // 0 when the file does not state a size; DecodeMetafile then takes it from the header.
    int width = 0;
    int height = 0;
};

Loaded LoadMetafile(Bytes b) {
    Loaded l;
    // An enhanced metafile starts with an EMR_HEADER record whose signature " EMF" sits at byte
    // 40.
    if (b.size() >= 44 && Le32(b, 0) == EMR_HEADER && std::memcmp(b.data() + 40, " EMF", 4) == 0) {
        l.metafile = OwnedMetafile(SetEnhMetaFileBits(UINT(b.size()), b.data()));
        return l;
    }
    if (b.size() >= kPlaceableHeaderSize && Le32(b, 0) == kPlaceableKey) {
        const int16_t left = int16_t(Le16(b, 6)), top = int16_t(Le16(b, 8));
        const int16_t right = int16_t(Le16(b, 10)), bottom = int16_t(Le16(b, 12));
        // The header gives units per inch at byte 14; 0 is taken as 1440.
        const int inch = Le16(b, 14) ? Le16(b, 14) : 1440;
        const int w = right - left, h = bottom - top;
        // Example: a box from 0 to 2880 at 1440 units per inch is 2 inches, 192 pixels, and
        // 2880*2540/1440 = 5080 hundredths of a millimetre for the METAFILEPICT extent. std::abs
        // keeps a reversed box positive.
        l.width = MulDiv(std::abs(w), kScreenDpi, inch);
        l.height = MulDiv(std::abs(h), kScreenDpi, inch);
        METAFILEPICT picture{MM_ANISOTROPIC, MulDiv(std::abs(w), 2540, inch), MulDiv(std::abs(h), 2540, inch), nullptr};
        l.metafile = OwnedMetafile(SetWinMetaFileBits(UINT(b.size() - kPlaceableHeaderSize),
                                                      b.data() + kPlaceableHeaderSize, nullptr, &picture));
        return l;
    }
    // A plain Windows metafile carries no size, so it is converted with no picture information and
    // measured later.
    l.metafile = OwnedMetafile(SetWinMetaFileBits(UINT(b.size()), b.data(), nullptr, nullptr));
    return l;
}

// Plays the metafile over one background colour into top-down 32-bit pixels.
bool Play(HENHMETAFILE metafile, int width, int height, DWORD background, std::vector<Pixel>& out) {
    OwnedDc dc(CreateCompatibleDC(nullptr));
    if (!dc) return false;
    BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    OwnedBitmap target(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!target || !bits) return false;
    SelectedObject selected(dc.get(), target.get());
    // The fill uses a raster operation, WHITENESS or BLACKNESS, rather than a brush, so every
    // pixel starts at one known value.
    PatBlt(dc.get(), 0, 0, width, height, background);
    const RECT area{0, 0, width, height};
    const bool played = PlayEnhMetaFile(dc.get(), metafile, &area) != FALSE;
    // GDI may batch drawing; flushing makes sure the played pixels are in the section's memory
    // before they are copied.
    GdiFlush();
    const Pixel* pixels = static_cast<const Pixel*>(bits);
    out.assign(pixels, pixels + size_t(width) * size_t(height));
    // The pixels are copied even when playing fails; only the return value reports the failure.
    return played;
}

DecodeResult DecodeMetafile(Bytes b, const DecodeOptions& options) {
    Loaded l = LoadMetafile(b);
    if (!l.metafile) return Fail(PictureFormat::kMetafile, "the system cannot read the metafile");
    if (l.width <= 0 || l.height <= 0) {
        ENHMETAHEADER header{};
        if (!GetEnhMetaFileHeader(l.metafile.get(), sizeof header, &header)) {
            return Fail(PictureFormat::kMetafile, "the metafile has no header");
        }
        // The frame is in hundredths of a millimetre.
        l.width = MulDiv(header.rclFrame.right - header.rclFrame.left, kScreenDpi, 2540);
        l.height = MulDiv(header.rclFrame.bottom - header.rclFrame.top, kScreenDpi, 2540);
        if (l.width <= 0 || l.height <= 0) {
            // The bounds rectangle is inclusive, hence the + 1.
            l.width = header.rclBounds.right - header.rclBounds.left + 1;
            l.height = header.rclBounds.bottom - header.rclBounds.top + 1;
        }
    }
    const std::string tooBig = CheckDeclaredSize(l.width, l.height, options.maxPixels);
    if (!tooBig.empty()) return Fail(PictureFormat::kMetafile, tooBig);

    // Metafiles draw only where they paint. Played over white and over black, a pixel the
    // metafile covers comes out the same; the difference is how much of the background shows.
    std::vector<Pixel> overWhite, overBlack;
    if (!Play(l.metafile.get(), l.width, l.height, WHITENESS, overWhite) ||
        !Play(l.metafile.get(), l.width, l.height, BLACKNESS, overBlack)) {
        return Fail(PictureFormat::kMetafile, "the metafile cannot be played");
    }
    Picture picture;
    picture.format = PictureFormat::kMetafile;
    picture.fullWidth = l.width;
    picture.fullHeight = l.height;
    picture.bitmap.SetSize(l.width, l.height, 0);
    Pixel* out = picture.bitmap.data();
    for (size_t i = 0; i < overWhite.size(); ++i) {
        const Pixel w = overWhite[i], k = overBlack[i];
        int shows = 0;
        // The largest per-channel gap between the two plays is how much background shows. An
        // untouched pixel (255 over white, 0 over black) gives a gap of 255 and alpha 0, so it
        // stays transparent. A fully painted pixel gives a gap of 0 and alpha 255.
        for (int shift : {0, 8, 16}) shows = std::max(shows, int((w >> shift) & 0xFF) - int((k >> shift) & 0xFF));
        const int alpha = 255 - std::clamp(shows, 0, 255);
        if (alpha == 0) continue;
        // Over black the result is colour times alpha, so dividing by alpha, rounded, gives
        // straight colour. When the pixel is opaque with k = 200, (200*255+127)/255 is 200 again.
        // The clamp catches rounding past 255, as in (128*255+63)/127 = 257.
        auto straight = [&](int shift) { return uint8_t(std::min(255, (int((k >> shift) & 0xFF) * 255 + alpha / 2) / alpha)); };
        // Shifts 16, 8 and 0 are red, green and blue in the DIB's words.
        out[i] = MakePixel(uint8_t(alpha), straight(16), straight(8), straight(0));
    }
    return DecodeResult::Ok(std::move(picture));
}

}  // namespace

// Only icons and metafiles are decoded here; other formats fail.
DecodeResult DecodeWithSystem(Bytes bytes, PictureFormat format, const DecodeOptions& options) {
    if (format == PictureFormat::kIcon) return DecodeIcon(bytes, options);
    if (format == PictureFormat::kMetafile) return DecodeMetafile(bytes, options);
    return Fail(format, "unsupported format");
}

}  // namespace gfx::codec::detail
