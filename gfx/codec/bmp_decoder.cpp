// Windows bitmaps (.bmp, .dib, .rle): core (OS/2 1.x) and info headers up to version 5, packed DIBs
// without the file header, 1/2/4/8-bit palettes, 16/32-bit with bit-field masks (alpha when a mask
// gives it), 24-bit, RLE8 and RLE4, bottom-up and top-down rows.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "gfx/codec/decoders.h"

namespace gfx::codec::detail {
namespace {

// Values of the info header's compression field. kJpeg and kPng are known only so that they can be
// refused with their own message.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5, kAlphaBitFields = 6 };

// `BITMAPFILEHEADER` size: when the file starts with "BM", the info header begins at this offset.
constexpr size_t kFileHeaderSize = 14;
// A 12-byte header is the core form: 16-bit width, height and depth, 3-byte palette entries, no
// compression field.
constexpr uint32_t kCoreHeaderSize = 12;
// A 64-byte header is the OS/2 2.x form, where compression values from 3 up are refused rather
// than read as bit fields.
constexpr uint32_t kOs2v2HeaderSize = 64;

// No bounds checks: every caller checks the size of `b` first.
uint16_t Le16(Bytes b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t Le32(Bytes b, size_t at) { return uint32_t(Le16(b, at)) | uint32_t(Le16(b, at + 2)) << 16; }

// One colour channel held in a bit-field mask, widened to 8 bits by repeating its bits (5-bit 31
// and 1-bit 1 both become 255, 5-bit 16 becomes 132), as the reference decoders and GPUs do.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::array<uint8_t, 256> widened{};  // for fields of up to 8 bits

    // Repeats the field value to the left until at least 8 bits are filled, then drops the extra
    // low bits.
    static Channel From(uint32_t mask) {
        Channel c;
        if (mask == 0) return c;
        c.mask = mask;
        c.shift = std::countr_zero(mask);
        c.bits = std::bit_width(mask >> c.shift);
        // Fields wider than 8 bits get no table; Get keeps their top 8 bits, so a 10-bit value of
        // 1023 gives 255.
        if (c.bits > 8) return c;
        for (uint32_t v = 0; v < (1u << c.bits); ++v) {
            uint32_t repeated = 0;
            int length = 0;
            for (; length < 8; length += c.bits) repeated = repeated << c.bits | v;
            c.widened[v] = uint8_t(repeated >> (length - 8));
        }
        return c;
    }
    bool present() const { return mask != 0; }
    uint8_t Get(uint32_t value) const {
        const uint32_t v = (value & mask) >> shift;
        // `v & 0xFF` keeps the table index in range even though a field of 8 or fewer bits already
        // fits.
        return bits > 8 ? uint8_t(v >> (bits - 8)) : widened[v & 0xFF];
    }
};

// For depths up to 8 the palette always has 2^bpp entries, so any index a row can hold is in
// range.
struct Layout {
    int64_t width = 0;
    int64_t height = 0;  // positive; see topDown
    bool topDown = false;
    int bpp = 0;
    uint32_t compression = kRgb;
    std::array<Channel, 4> channels{};  // red, green, blue, alpha
    std::vector<Pixel> palette;
    size_t bitsOffset = 0;
};

Result<Layout> ReadLayout(Bytes b) {
    using R = Result<Layout>;
    // Without "BM" the bytes are read as a packed DIB that starts with its info header.
    const bool fileHeader = b.size() >= 2 && b[0] == 'B' && b[1] == 'M';
    const size_t info = fileHeader ? kFileHeaderSize : 0;
    if (b.size() < info + 4) return R::Fail("the file ends inside its header");
    const uint32_t headerSize = Le32(b, info);
    // Accepts 12 bytes, or anything from 16 to 1024 bytes of which only the known fields are read.
    if (headerSize != kCoreHeaderSize && (headerSize < 16 || headerSize > 1024)) {
        return R::Fail("unknown header size " + std::to_string(headerSize));
    }
    if (b.size() < info + headerSize) return R::Fail("the file ends inside its header");

    Layout l;
    uint32_t colours = 0;
    size_t afterHeader = info + headerSize;
    if (headerSize == kCoreHeaderSize) {
        l.width = Le16(b, info + 4);
        l.height = Le16(b, info + 6);
        l.bpp = Le16(b, info + 10);
    } else {
        l.width = int32_t(Le32(b, info + 4));
        const int32_t h = int32_t(Le32(b, info + 8));
        l.topDown = h < 0;
        // The height is negated in 64 bits, so the smallest int32 height gives 2147483648 rather
        // than overflowing.
        l.height = h < 0 ? -int64_t(h) : h;
        l.bpp = Le16(b, info + 14);
        // Shorter headers keep kRgb and a colour count of 0.
        if (headerSize >= 20) l.compression = Le32(b, info + 16);
        if (headerSize >= 36) colours = Le32(b, info + 32);
    }
    if (headerSize == kOs2v2HeaderSize && l.compression >= kBitFields) {
        return R::Fail("OS/2 compression " + std::to_string(l.compression) + " is not supported");
    }

    static constexpr int kDepths[] = {1, 2, 4, 8, 16, 24, 32};
    if (std::find(std::begin(kDepths), std::end(kDepths), l.bpp) == std::end(kDepths)) {
        return R::Fail("unsupported bit depth " + std::to_string(l.bpp));
    }
    switch (l.compression) {
        case kRgb: break;
        case kRle8:
        case kRle4:
            if (l.bpp != (l.compression == kRle8 ? 8 : 4)) return R::Fail("run-length compression does not match the bit depth");
            // ReadRunLengths only writes rows bottom-up.
            if (l.topDown) return R::Fail("run-length compressed rows cannot run top-down");
            break;
        case kBitFields:
        case kAlphaBitFields: {
            if (l.bpp != 16 && l.bpp != 32) return R::Fail("bit-field masks need 16 or 32 bits per pixel");
            const int count = l.compression == kAlphaBitFields ? 4 : 3;
            // Example: a 40-byte header with kBitFields has its three masks right after it, at
            // info+40 to info+52, and the palette or pixels start after them.
            size_t at = info + 40;  // masks follow the 40-byte fields, in the header or after it
            if (headerSize < 52) {
                at = afterHeader;
                afterHeader += size_t(count) * 4;
            }
            if (b.size() < at + size_t(count) * 4) return R::Fail("the file ends inside its colour masks");
            for (int c = 0; c < count; ++c) l.channels[size_t(c)] = Channel::From(Le32(b, at + 4 * size_t(c)));
            // A header of 56 bytes or more also carries an alpha mask at offset 52, even when the
            // compression names only three masks.
            if (count == 3 && headerSize >= 56) l.channels[3] = Channel::From(Le32(b, info + 52));
            break;
        }
        case kJpeg:
        case kPng: return R::Fail("bitmaps carrying embedded JPEG or PNG data are not supported");
        default: return R::Fail("unknown compression " + std::to_string(l.compression));
    }
    // Plain 16-bit pixels are 5-5-5 with the top bit unused and no alpha.
    if (l.compression == kRgb && l.bpp == 16) {
        l.channels = {Channel::From(0x7C00), Channel::From(0x03E0), Channel::From(0x001F), Channel{}};
    } else if (l.compression == kRgb && l.bpp == 32) {
        // The fourth byte is reserved in plain 32-bit bitmaps: the system ignores it, and so do we.
        l.channels = {Channel::From(0xFF0000), Channel::From(0xFF00), Channel::From(0xFF), Channel{}};
    }

    if (l.bpp <= 8) {
        const size_t entrySize = headerSize == kCoreHeaderSize ? 3 : 4;
        const uint32_t most = 1u << l.bpp;
        // A count of 0, or one larger than the depth allows, means the full palette: at 4 bpp, 0
        // or 20 both give 16 entries.
        const uint32_t count = colours == 0 || colours > most ? most : colours;
        l.palette.assign(most, kOpaqueBlack);  // entries the file lacks stay black
        // With a file header, palette reading stops at the pixel data offset stored at byte 10, or
        // at the end of the file if that comes first.
        const size_t end = fileHeader ? std::min<size_t>(b.size(), Le32(b, 10)) : b.size();
        for (uint32_t i = 0; i < count && afterHeader + (i + 1) * entrySize <= end; ++i) {
            const size_t at = afterHeader + i * entrySize;
            l.palette[i] = MakePixel(255, b[at + 2], b[at + 1], b[at]);
        }
        // Moves past the declared entries even when the file lacked some, because for a packed DIB
        // this is where the pixels start.
        afterHeader += size_t(count) * entrySize;
    }
    l.bitsOffset = fileHeader ? Le32(b, 10) : afterHeader;
    // Only the start is checked here; DecodeBmp checks that the rows fit.
    if (l.bitsOffset > b.size()) return R::Fail("the pixel data starts beyond the end of the file");
    return R::Ok(std::move(l));
}

void ReadRows(Bytes b, const Layout& l, Bitmap32& out) {
    // Rows are padded to 4 bytes: width 3 at 24 bpp is 72 bits, (72+31)/32*4 = 12 bytes.
    const size_t stride = (size_t(l.width) * size_t(l.bpp) + 31) / 32 * 4;
    const uint32_t indexMask = (1u << (l.bpp < 8 ? l.bpp : 8)) - 1;
    const auto& ch = l.channels;
    for (int64_t y = 0; y < l.height; ++y) {
        const uint8_t* in = b.data() + l.bitsOffset + size_t(y) * stride;
        // Bottom-up files store the last picture row first.
        Pixel* row = out.row(int(l.topDown ? y : l.height - 1 - y));
        for (int64_t x = 0; x < l.width; ++x) {
            switch (l.bpp) {
                case 24: row[x] = MakePixel(255, in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
                case 16:
                case 32: {
                    const uint32_t v = l.bpp == 16 ? uint32_t(in[2 * x] | in[2 * x + 1] << 8)
                                                   : Le32(b, l.bitsOffset + size_t(y) * stride + size_t(x) * 4);
                    row[x] = MakePixel(ch[3].present() ? ch[3].Get(v) : 255, ch[0].Get(v), ch[1].Get(v), ch[2].Get(v));
                    break;
                }
                default: {
                    const size_t bit = size_t(x) * size_t(l.bpp);
                    // Pixels smaller than a byte are packed from the high bits down. At 4 bpp, x=0
                    // shifts by 4 to take the high nibble, and x=1 shifts by 0 to take the low
                    // one.
                    const uint32_t index = (in[bit / 8] >> (8 - l.bpp - bit % 8)) & indexMask;
                    row[x] = l.palette[index];
                }
            }
        }
    }
}

// Run-length rows, bottom-up. Pixels the data skips (by a delta, an early end of line or of the
// bitmap) keep palette colour 0, as the reference decoders leave them.
std::string ReadRunLengths(Bytes b, const Layout& l, Bitmap32& out) {
    const bool four = l.compression == kRle4;
    const int64_t w = l.width, h = l.height;
    int64_t x = 0, y = 0;
    size_t p = l.bitsOffset;
    // Pixels outside the picture are dropped but still advance x. y counts from the bottom, so it
    // is flipped when writing.
    auto put = [&](uint32_t index) {
        if (x < w && y < h) out.at(int(x), int(h - 1 - y)) = l.palette[index & (four ? 15 : 255)];
        ++x;
    };
    while (y < h) {
        // p never passes b.size(): the pixel data offset was checked against the file size, and
        // literal padding is clamped below. So this subtraction cannot wrap around.
        if (b.size() - p < 2) return "the run-length data ends before the picture does";
        const uint8_t n = b[p], c = b[p + 1];
        p += 2;
        if (n > 0) {  // a run of one index (RLE4: two alternating)
            // An RLE4 run alternates the high and low nibble: n=5 with c=0x12 gives 1,2,1,2,1.
            for (int i = 0; i < n; ++i) put(four ? (i % 2 ? c & 15 : c >> 4) : c);
            continue;
        }
        if (c == 0) {  // end of line
            x = 0;
            ++y;
        } else if (c == 1) {  // end of bitmap
            return {};
        } else if (c == 2) {  // delta
            if (b.size() - p < 2) return "the run-length data ends inside a move";
            // A delta may move y past h, which ends the loop and leaves the rest of the picture at
            // colour 0.
            x += b[p];
            y += b[p + 1];
            p += 2;
        } else {  // c literal indices, padded to a 16-bit boundary
            // RLE4 packs two indices per byte: c=5 takes 3 bytes, and the padding below rounds
            // that up to 4.
            const size_t bytes = four ? (size_t(c) + 1) / 2 : c;
            if (b.size() - p < bytes) return "the run-length data ends inside a literal run";
            for (int i = 0; i < c; ++i) put(four ? (i % 2 ? b[p + size_t(i) / 2] & 15 : b[p + size_t(i) / 2] >> 4) : b[p + size_t(i)]);
            p += bytes + (bytes & 1);
            // Padding after the last literal may run past the end, so p is clamped to the file
            // size.
            p = std::min(p, b.size());
        }
    }
    return {};
}

}  // namespace

DecodeResult DecodeBmp(Bytes bytes, const DecodeOptions& options) {
    Result<Layout> layout = ReadLayout(bytes);
    if (!layout) return Fail(PictureFormat::kBmp, layout.error());
    const Layout& l = layout.value();
    // The declared size is checked before any pixel memory is allocated.
    const std::string tooBig = CheckDeclaredSize(l.width, l.height, options.maxPixels);
    if (!tooBig.empty()) return Fail(PictureFormat::kBmp, tooBig);

    const bool runLengths = l.compression == kRle8 || l.compression == kRle4;
    if (runLengths) {
        const std::string sparse = CheckDataFills(l.width, l.height, uint64_t(l.width) * uint64_t(l.height),
                                                  bytes.size() - l.bitsOffset, kRlePixelsPerByte);
        if (!sparse.empty()) return Fail(PictureFormat::kBmp, sparse);
    } else {
        // The last row may lack its padding; everything before it must be there.
        const uint64_t stride = (uint64_t(l.width) * uint64_t(l.bpp) + 31) / 32 * 4;
        // Example: width 3, 24 bpp, height 2 needs 12 bytes for the first row and 9 for the last,
        // 21 in all.
        const uint64_t needed = stride * uint64_t(l.height - 1) + (uint64_t(l.width) * uint64_t(l.bpp) + 7) / 8;
        if (needed > bytes.size() - l.bitsOffset) return Fail(PictureFormat::kBmp, "the file is shorter than its pixel rows");
    }

    Picture picture;
    picture.format = PictureFormat::kBmp;
    picture.fullWidth = int(l.width);
    picture.fullHeight = int(l.height);
    // Run-length pictures start out as palette colour 0, so pixels the data skips end up with that
    // colour. Other pictures have every pixel written by ReadRows.
    picture.bitmap.SetSize(int(l.width), int(l.height), runLengths ? l.palette[0] : kOpaqueBlack);
    if (runLengths) {
        const std::string problem = ReadRunLengths(bytes, l, picture.bitmap);
        if (!problem.empty()) return Fail(PictureFormat::kBmp, problem);
    } else {
        ReadRows(bytes, l, picture.bitmap);
    }

    std::span<Pixel> pixels(picture.bitmap.data(), size_t(l.width) * size_t(l.height));
    // Decoded alpha is kept only when the alpha mask gives some non-zero value. Fully transparent
    // pixels then become 0, so they carry no colour.
    if (l.channels[3].present()) {
        // Writers that fill the alpha mask with zeros mean an opaque picture, not an invisible one.
        if (std::all_of(pixels.begin(), pixels.end(), [](Pixel p) { return AlphaOf(p) == 0; })) {
            for (Pixel& p : pixels) p |= 0xFF000000u;
        } else {
            for (Pixel& p : pixels) {
                if (AlphaOf(p) == 0) p = 0;
            }
        }
    }
    return DecodeResult::Ok(std::move(picture));
}

}  // namespace gfx::codec::detail
