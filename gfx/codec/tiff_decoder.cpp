// TIFF through libtiff: the first page, strips or tiles, every compression libtiff has (none, LZW,
// deflate, PackBits, JPEG, CCITT Group 3 and 4 fax, ...), every sample layout its RGBA reader
// knows; the Orientation tag is applied.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <tiffio.h>

#include "gfx/codec/decoders.h"
#include "gfx/codec/orientation.h"

namespace gfx::codec::detail {
namespace {

struct MemoryFile {
    Bytes bytes;
    uint64_t position = 0;
    char message[256] = {};
};

MemoryFile& FileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t OnRead(thandle_t handle, void* out, tmsize_t size) {
    MemoryFile& f = FileOf(handle);
    if (size <= 0 || f.position >= f.bytes.size()) return 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(size), f.bytes.size() - f.position);
    std::memcpy(out, f.bytes.data() + f.position, size_t(n));
    f.position += n;
    return tmsize_t(n);
}
tmsize_t OnWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t OnSeek(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& f = FileOf(handle);
    const uint64_t base = whence == SEEK_CUR ? f.position : whence == SEEK_END ? f.bytes.size() : 0;
    f.position = base + offset;
    return f.position;
}
int OnClose(thandle_t) { return 0; }
toff_t OnSize(thandle_t handle) { return FileOf(handle).bytes.size(); }
// The bytes are already in memory: libtiff reads strips and tiles from them without copies.
int OnMap(thandle_t handle, void** base, toff_t* size) {
    MemoryFile& f = FileOf(handle);
    *base = const_cast<uint8_t*>(f.bytes.data());
    *size = f.bytes.size();
    return 1;
}
void OnUnmap(thandle_t, void*, toff_t) {}

// The first error names the problem; warnings (unknown tags and the like) are dropped.
int OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    if (f.message[0] == 0) {
        const int n = module ? std::snprintf(f.message, sizeof f.message, "%s: ", module) : 0;
        if (n >= 0 && size_t(n) < sizeof f.message) std::vsnprintf(f.message + n, sizeof f.message - size_t(n), format, args);
    }
    return 1;
}
int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct OptionsFreer {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

// libtiff's RGBA reader, with our own row writers for the layouts where its rounding differs from
// exact conversion. The image comes first so that a writer, given the image, finds the rest.
class RgbaReader {
public:
    RgbaReader() = default;
    ~RgbaReader() {
        if (begun_) TIFFRGBAImageEnd(&image_);
    }
    RgbaReader(const RgbaReader&) = delete;
    RgbaReader& operator=(const RgbaReader&) = delete;

    bool Begin(TIFF* tif, char* message) { return begun_ = TIFFRGBAImageBegin(&image_, tif, 1, message) != 0; }
    TIFFRGBAImage& image() { return image_; }
    // Whether the colours come out premultiplied and need straightening.
    bool premultiplied() const { return image_.alpha != 0 && !straightAlpha_; }

    // Replaces the library's row writer where ours is exact; call after Begin.
    void UseExactWriters(TIFF* tif);

private:
    static RgbaReader& Of(TIFFRGBAImage* image) { return *reinterpret_cast<RgbaReader*>(image); }
    static void PutStraightRgba8(TIFFRGBAImage*, uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t, int32_t, int32_t,
                                 unsigned char*);
    static void PutGrey16(TIFFRGBAImage*, uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t, int32_t, int32_t,
                          unsigned char*);
    static void PutPalette8(TIFFRGBAImage*, uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t, int32_t, int32_t,
                            unsigned char*);

    TIFFRGBAImage image_{};
    bool begun_ = false;
    bool straightAlpha_ = false;
    bool whiteIsZero_ = false;
    uint32_t palette_[256] = {};
};

// Words in libtiff's raster order: R in the low byte, A in the high one.
uint32_t Abgr(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
uint32_t Narrow16(uint32_t v) { return (v * 255 + 32767) / 65535; }

void RgbaReader::UseExactWriters(TIFF* tif) {
    TIFFRGBAImage& im = image_;
    if (!im.isContig) return;
    if (im.alpha == EXTRASAMPLE_UNASSALPHA && im.bitspersample == 8 && im.samplesperpixel >= 4 &&
        im.photometric == PHOTOMETRIC_RGB) {
        // The library premultiplies straight alpha, which we would have to undo at a loss.
        straightAlpha_ = true;
        im.put.contig = PutStraightRgba8;
    } else if (im.bitspersample == 16 && im.samplesperpixel == 1 &&
               (im.photometric == PHOTOMETRIC_MINISBLACK || im.photometric == PHOTOMETRIC_MINISWHITE)) {
        // The library keeps the high byte of 16-bit grey; rounding is exact.
        whiteIsZero_ = im.photometric == PHOTOMETRIC_MINISWHITE;
        im.put.contig = PutGrey16;
    } else if (im.bitspersample == 8 && im.samplesperpixel == 1 && im.photometric == PHOTOMETRIC_PALETTE) {
        // Likewise for 16-bit palette entries. Old writers stored 8-bit values in the 16-bit
        // table; like the library, we take a table without any value above 255 as such.
        uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b) return;
        bool wide = false;
        for (int i = 0; i < 256; ++i) wide = wide || r[i] > 255 || g[i] > 255 || b[i] > 255;
        for (int i = 0; i < 256; ++i) {
            palette_[i] = wide ? Abgr(Narrow16(r[i]), Narrow16(g[i]), Narrow16(b[i]), 255) : Abgr(r[i], g[i], b[i], 255);
        }
        im.put.contig = PutPalette8;
    }
}

void RgbaReader::PutStraightRgba8(TIFFRGBAImage* image, uint32_t* out, uint32_t, uint32_t, uint32_t width,
                                  uint32_t height, int32_t fromSkew, int32_t toSkew, unsigned char* in) {
    const int step = image->samplesperpixel;
    for (; height > 0; --height, out += toSkew, in += ptrdiff_t(fromSkew) * step) {
        for (uint32_t x = 0; x < width; ++x, in += step) *out++ = Abgr(in[0], in[1], in[2], in[3]);
    }
}

void RgbaReader::PutGrey16(TIFFRGBAImage* image, uint32_t* out, uint32_t, uint32_t, uint32_t width, uint32_t height,
                           int32_t fromSkew, int32_t toSkew, unsigned char* in) {
    const bool invert = Of(image).whiteIsZero_;
    const uint16_t* samples = reinterpret_cast<const uint16_t*>(in);  // the library swapped them to our order
    for (; height > 0; --height, out += toSkew, samples += fromSkew) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t v = Narrow16(*samples++), grey = invert ? 255 - v : v;
            *out++ = Abgr(grey, grey, grey, 255);
        }
    }
}

void RgbaReader::PutPalette8(TIFFRGBAImage* image, uint32_t* out, uint32_t, uint32_t, uint32_t width, uint32_t height,
                             int32_t fromSkew, int32_t toSkew, unsigned char* in) {
    const uint32_t* palette = Of(image).palette_;
    for (; height > 0; --height, out += toSkew, in += fromSkew) {
        for (uint32_t x = 0; x < width; ++x) *out++ = palette[*in++];
    }
}

// libtiff's raster holds R in the low byte (ABGR words); Bitmap32 wants B there. Premultiplied
// colour is made straight again; transparent pixels become transparent black.
void ToStraightArgb(Bitmap32& bitmap, bool premultiplied) {
    for (Pixel& px : std::span<Pixel>(bitmap.data(), size_t(bitmap.width()) * size_t(bitmap.height()))) {
        const uint32_t a = px >> 24, r = px & 0xFF, g = (px >> 8) & 0xFF, b = (px >> 16) & 0xFF;
        if (a == 0) {
            px = 0;
        } else if (premultiplied && a < 255) {
            auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            px = MakePixel(uint8_t(a), uint8_t(straight(r)), uint8_t(straight(g)), uint8_t(straight(b)));
        } else {
            px = MakePixel(uint8_t(a), uint8_t(r), uint8_t(g), uint8_t(b));
        }
    }
}

// Whether the file's bytes can hold the strips or tiles of a width x height picture, at the best
// expansion of its compression.
std::string CheckStripsFill(TIFF* tif, uint32_t width, uint32_t height, uint64_t fileBytes) {
    uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const uint64_t rowBytes = uint64_t(TIFFScanlineSize64(tif)) * (planar == PLANARCONFIG_SEPARATE ? samples : 1);
    const uint64_t decodedBytes = std::max<uint64_t>(rowBytes, 1) * height;
    switch (compression) {
        case COMPRESSION_NONE: return CheckDataFills(width, height, decodedBytes, fileBytes, 1);
        case COMPRESSION_PACKBITS: return CheckDataFills(width, height, decodedBytes, fileBytes, kPackBitsExpansion);
        case COMPRESSION_LZW: return CheckDataFills(width, height, decodedBytes, fileBytes, kLzwExpansion);
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
        case COMPRESSION_PIXARLOG: return CheckDataFills(width, height, decodedBytes, fileBytes, kDeflateExpansion);
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG:
            return CheckDataFills(width, height, uint64_t(width) * height, fileBytes, kJpegPixelsPerByte);
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTRLEW:
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4:
            // A blank line codes in a single bit: the rows, not their width, need bytes.
            return CheckDataFills(width, height, height, fileBytes, 8);
        default: return CheckDataFills(width, height, decodedBytes, fileBytes, 4096);
    }
}

}  // namespace

DecodeResult DecodeTiff(Bytes bytes, const DecodeOptions& options) {
    MemoryFile file{bytes};
    std::unique_ptr<TIFFOpenOptions, OptionsFreer> opts(TIFFOpenOptionsAlloc());
    if (!opts) return Fail(PictureFormat::kTiff, "out of memory");
    TIFFOpenOptionsSetErrorHandlerExtR(opts.get(), OnError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(opts.get(), OnWarning, &file);
    // Strip and tile buffers of a damaged file may declare any size; one buffer gets at most the
    // working memory a decode may use.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts.get(), tmsize_t(DecodeOptions::kWorkingBytes));

    std::unique_ptr<TIFF, TiffCloser> tif(
        TIFFClientOpenExt("memory", "r", &file, OnRead, OnWrite, OnSeek, OnClose, OnSize, OnMap, OnUnmap, opts.get()));
    if (!tif) return Fail(PictureFormat::kTiff, file.message[0] ? file.message : "not a readable TIFF file");

    uint32_t width = 0, height = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    std::string tooBig = CheckDeclaredSize(width, height, options.maxPixels);
    if (tooBig.empty()) tooBig = CheckStripsFill(tif.get(), width, height, bytes.size());
    if (!tooBig.empty()) return Fail(PictureFormat::kTiff, tooBig);

    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif.get(), message)) return Fail(PictureFormat::kTiff, message);
    RgbaReader reader;
    if (!reader.Begin(tif.get(), message)) return Fail(PictureFormat::kTiff, message);
    TIFFRGBAImage& image = reader.image();
    const int orientation = NormaliseOrientation(image.orientation);
    image.req_orientation = image.orientation;  // rows as stored; turned upright below in one pass
    reader.UseExactWriters(tif.get());

    Picture picture;
    picture.format = PictureFormat::kTiff;
    picture.bitmap.SetSize(int(width), int(height), 0);
    if (!TIFFRGBAImageGet(&image, picture.bitmap.data(), width, height)) {
        return Fail(PictureFormat::kTiff, file.message[0] ? file.message : "the picture data cannot be read");
    }
    ToStraightArgb(picture.bitmap, reader.premultiplied());
    if (orientation != 1) picture.bitmap = Reorient(picture.bitmap, orientation);
    picture.fullWidth = picture.bitmap.width();
    picture.fullHeight = picture.bitmap.height();
    return DecodeResult::Ok(std::move(picture));
}

}  // namespace gfx::codec::detail
