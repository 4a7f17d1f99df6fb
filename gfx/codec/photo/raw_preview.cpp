/*
 * Finds the largest usable preview JPEG a camera RAW carries and decodes it upright.
 * FindRawPreview picks a reader by the file's first bytes. TiffWalk follows the IFD chain and
 * SubIFDs, collecting offset and size candidates plus IFD0's orientation. RafCandidates reads two
 * header fields, and Cr3Candidates walks the top-level boxes. Each candidate must lie inside the
 * file and pass ReadableJpegSize; the one with the most pixels wins. DecodeRaw then hands that
 * JPEG to DecodePicture, adding the RAW's turn only when the JPEG asks for none.
 */
#include "gfx/codec/photo/raw_preview.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/codec/orientation.h"
#include "gfx/codec/photo/jpeg_upright.h"
#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec {
namespace {

using detail::Bytes;
using detail::OrientationSwapsAxes;
using detail::Reorient;

// Caps on the walk, far above what real files hold, so that a crafted file stays cheap.
constexpr size_t kMaxIfds = 64;
// kMaxIfds bounds the distinct IFDs visited, kMaxSubIfds the offsets taken from one SubIFDs entry,
// kMaxEntries the entries read per IFD, and kMaxBoxes the CR3 boxes stepped over.
constexpr size_t kMaxSubIfds = 16;
constexpr size_t kMaxEntries = 1024;
constexpr size_t kMaxBoxes = 4096;

// Checks `at` before subtracting, so the sum `at + size` is never formed and cannot wrap; an `at`
// past the end just gives false.
bool StartsWith(Bytes b, size_t at, std::string_view text) {
    return at <= b.size() && text.size() <= b.size() - at && std::memcmp(b.data() + at, text.data(), text.size()) == 0;
}
// Takes 64-bit values, so a 32-bit offset and size read from the file are compared without
// wrapping, e.g. offset 0xFFFFFFF0 with size 0x20 in a small file fails.
bool Fits(Bytes b, uint64_t at, uint64_t size) { return at <= b.size() && size <= b.size() - at; }
uint32_t Be32(Bytes b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// A JPEG's position and length as the file claims them, unchecked until FindRawPreview tests them
// with Fits and ReadableJpegSize.
struct Candidate {
    uint64_t offset = 0, size = 0;
};

struct JpegSize {
    int width = 0, height = 0;
};

// The size a baseline, extended or progressive Huffman JPEG declares; none for anything else
// (lossless or arithmetic-coded frames, damaged marker segments).
std::optional<JpegSize> ReadableJpegSize(Bytes jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return std::nullopt;
    size_t at = 2;
    // Four bytes are needed to read a marker and its length field; a file that runs out first has
    // no frame header.
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return std::nullopt;
        const uint8_t marker = jpeg[at + 1];
        // A fill byte 0xFF before the marker moves on by one byte.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;  // markers without a length
            continue;
        }
        // The length counts its own two bytes, so the segment spans at + 2 to at + 2 + length, and
        // anything below 2 is damaged.
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2 || !Fits(jpeg, at + 2, length)) return std::nullopt;
        // Start-of-frame markers are 0xC0 to 0xCF less DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Only C0, C1 and C2 are Huffman baseline, extended or progressive. A length of 7
            // covers precision, height and width, which sit at at + 4 to at + 8.
            if (marker > 0xC2 || length < 7) return std::nullopt;
            const int height = jpeg[at + 5] << 8 | jpeg[at + 6], width = jpeg[at + 7] << 8 | jpeg[at + 8];
            if (width == 0 || height == 0) return std::nullopt;
            return JpegSize{width, height};
        }
        // Scan data or the end of the image before any frame header means there is no size to
        // give.
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

class TiffWalk {
public:
    // The constructor trusts IsTiffLike to have checked that eight bytes and an "II" or "MM" order
    // mark are present.
    explicit TiffWalk(Bytes b) : b_(b), big_(b[0] == 'M') {}

    // No bounds checks are done here; callers check the range with Fits first, and the eight-byte
    // header covers u32(4).
    uint16_t u16(size_t at) const { return big_ ? uint16_t(b_[at] << 8 | b_[at + 1]) : uint16_t(b_[at + 1] << 8 | b_[at]); }
    uint32_t u32(size_t at) const {
        return big_ ? uint32_t(u16(at)) << 16 | u16(at + 2) : uint32_t(u16(at + 2)) << 16 | u16(at);
    }

    // Walks every IFD from the first; candidates and IFD0's orientation are collected.
    void Run() {
        // Starts from the IFD0 offset at header byte 4. The vector works as a stack, so SubIFDs
        // and next-IFD links are taken last-in first-out.
        std::vector<uint32_t> queue{u32(4)};
        std::vector<uint32_t> seen;
        while (!queue.empty() && seen.size() < kMaxIfds) {
            const uint32_t ifd = queue.back();
            queue.pop_back();
            // Offset 0 ends a chain. Skipping offsets already seen stops loops in a chain that
            // points back on itself.
            if (ifd == 0 || std::find(seen.begin(), seen.end(), ifd) != seen.end()) continue;
            seen.push_back(ifd);
            // Only the first IFD actually read counts as IFD0, so only it may set the orientation.
            ReadIfd(ifd, seen.size() == 1, queue);
        }
    }

    std::vector<Candidate> candidates;
    int orientation = 1;

private:
    struct Entry {
        uint16_t tag, type;
        uint32_t count;
        size_t at;  // of the entry
    };

    // A single SHORT or LONG value.
    std::optional<uint32_t> One(const Entry& e) const {
        if (e.count != 1) return std::nullopt;
        if (e.type == 3) return u16(e.at + 8);
        if (e.type == 4 || e.type == 13) return u32(e.at + 8);
        return std::nullopt;
    }

    void ReadIfd(uint32_t ifd, bool first, std::vector<uint32_t>& queue) {
        if (!Fits(b_, ifd, 2)) return;
        const size_t count = std::min<size_t>(u16(ifd), kMaxEntries);
        // The whole entry table is checked once, so every entry's fields read below are in bounds.
        if (!Fits(b_, ifd + 2, count * 12)) return;
        std::optional<uint32_t> compression, stripOffset, stripSize, jpegOffset, jpegSize;
        for (size_t i = 0; i < count; ++i) {
            const size_t at = ifd + 2 + 12 * i;
            const Entry e{u16(at), u16(at + 2), u32(at + 4), at};
            switch (e.tag) {
                case 0x002E:  // Panasonic's JpgFromRaw: the whole JPEG as UNDEFINED bytes
                    // Because count > 4 bytes do not fit inline, the value field is the data's
                    // offset.
                    if (e.type == 7 && e.count > 4) candidates.push_back({u32(at + 8), e.count});
                    break;
                case 0x0103: compression = One(e); break;
                case 0x0111: stripOffset = One(e); break;
                case 0x0117: stripSize = One(e); break;
                case 0x0201: jpegOffset = One(e); break;
                case 0x0202: jpegSize = One(e); break;
                case 0x0112:
                    // Values outside 1..8 leave the orientation at 1.
                    if (first && One(e) && *One(e) >= 1 && *One(e) <= 8) orientation = int(*One(e));
                    break;
                case 0x014A: AddSubIfds(e, queue); break;
                default: break;
            }
        }
        // A candidate is added only when both the JPEGInterchangeFormat offset and its length are
        // present.
        if (jpegOffset && jpegSize) candidates.push_back({*jpegOffset, *jpegSize});
        // Old-style (6) and new-style (7) JPEG compression in one strip; a raw image's lossless JPEG
        // strip is sorted out by its frame type later.
        if (compression && (*compression == 6 || *compression == 7) && stripOffset && stripSize) {
            candidates.push_back({*stripOffset, *stripSize});
        }
        // The next IFD's offset follows the entry table and is queued when those four bytes exist.
        if (Fits(b_, ifd + 2 + count * 12, 4)) queue.push_back(u32(ifd + 2 + count * 12));
    }

    // With one SubIFD the value field is the offset itself; with more it points to a list of n
    // offsets, capped at kMaxSubIfds.
    void AddSubIfds(const Entry& e, std::vector<uint32_t>& queue) {
        if (e.type != 4 && e.type != 13) return;
        const size_t n = std::min<size_t>(e.count, kMaxSubIfds);
        if (n == 1) {
            queue.push_back(u32(e.at + 8));
            return;
        }
        const uint32_t list = u32(e.at + 8);
        if (!Fits(b_, list, n * 4)) return;
        for (size_t k = 0; k < n; ++k) queue.push_back(u32(list + 4 * k));
    }

    Bytes b_;
    bool big_;
};

bool IsTiffLike(Bytes b) {
    if (b.size() < 8) return false;
    // The magic is read in the declared order, e.g. "IIRO" gives bytes 0x52, 0x4F, read
    // little-endian as 0x4F52.
    const bool little = b[0] == 'I' && b[1] == 'I', big = b[0] == 'M' && b[1] == 'M';
    if (!little && !big) return false;
    const uint16_t magic = big ? uint16_t(b[2] << 8 | b[3]) : uint16_t(b[3] << 8 | b[2]);
    // TIFF, Olympus "IIRO"/"IIRS" ORF, Panasonic "IIU" RW2.
    return magic == 42 || magic == 0x4F52 || magic == 0x5352 || magic == 0x55;
}
bool IsRaf(Bytes b) { return StartsWith(b, 0, "FUJIFILMCCD-RAW "); }
bool IsCr3(Bytes b) { return StartsWith(b, 4, "ftypcrx "); }

std::vector<Candidate> RafCandidates(Bytes b) {
    // Reads the big-endian JPEG offset at byte 84 and its length at 88; the result is at most one
    // candidate.
    if (!Fits(b, 84, 8)) return {};
    return {{Be32(b, 84), Be32(b, 88)}};
}

// Canon's preview box: a "uuid" box with this user type holds, after 8 bytes, a "PRVW" box whose
// JPEG follows 24 bytes of its header (size, type, and width, height and the JPEG's length).
std::vector<Candidate> Cr3Candidates(Bytes b) {
    static constexpr uint8_t kPreviewUuid[16] = {0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                                                 0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};
    std::vector<Candidate> found;
    uint64_t at = 0;
    for (size_t n = 0; n < kMaxBoxes && Fits(b, at, 8); ++n) {
        uint64_t size = Be32(b, size_t(at));
        size_t header = 8;
        // Size 1 means a 64-bit size follows the type field, so the header grows to 16 bytes; size
        // 0 means the box runs to the end of the file.
        if (size == 1) {
            if (!Fits(b, at, 16)) break;
            size = uint64_t(Be32(b, size_t(at + 8))) << 32 | Be32(b, size_t(at + 12));
            header = 16;
        } else if (size == 0) {
            size = b.size() - at;
        }
        // A size smaller than its header would stop `at` from moving forward, so the walk ends
        // there, as it does for a box that overruns the file.
        if (size < header || !Fits(b, at, size)) break;
        // Needs room for the 16-byte user type, the 8 bytes before PRVW, and PRVW's 24-byte
        // header.
        if (StartsWith(b, size_t(at + 4), "uuid") && size >= header + 16 + 8 + 24 &&
            std::memcmp(b.data() + at + header, kPreviewUuid, 16) == 0) {
            const uint64_t prvw = at + header + 16 + 8;
            // The JPEG length is read from prvw + 20; whether offset and length fit is left to
            // FindRawPreview.
            if (StartsWith(b, size_t(prvw + 4), "PRVW")) found.push_back({prvw + 24, Be32(b, size_t(prvw + 20))});
        }
        at += size;
    }
    return found;
}

}  // namespace

namespace detail {

DecodeResult DecodeRaw(Bytes bytes, const DecodeOptions& options) {
    const Result<RawPreview> preview = FindRawPreview(bytes);
    if (!preview) return DecodeResult::Fail(preview.error());
    // The decoder applies the JPEG's own turn; the RAW's comes on top only when the JPEG has none.
    const int turn = JpegOrientation(preview->jpeg) == 1 ? preview->orientation : 1;
    const bool swap = OrientationSwapsAxes(turn);
    DecodeOptions shrunk = options;
    // The shrink box is given for the picture as shown, so for a quarter turn its sides are
    // swapped to match the stored pixels.
    if (swap) std::swap(shrunk.shrink.width, shrunk.shrink.height);
    DecodeResult decoded = DecodePicture(preview->jpeg, ".jpg", shrunk);
    if (!decoded) return DecodeResult::Fail("camera RAW preview: " + decoded.error());
    if (turn == 1) return decoded;
    Picture& picture = decoded.value();
    picture.bitmap = Reorient(picture.bitmap, turn);
    // The full size is reported as the picture is shown after the turn.
    if (swap) std::swap(picture.fullWidth, picture.fullHeight);
    return decoded;
}

}  // namespace detail

bool LooksLikeRaw(std::span<const uint8_t> bytes) { return IsTiffLike(bytes) || IsRaf(bytes) || IsCr3(bytes); }

Result<RawPreview> FindRawPreview(std::span<const uint8_t> raw) {
    using R = Result<RawPreview>;
    std::vector<Candidate> candidates;
    int orientation = 1;
    // The TIFF test comes first, since ORF and RW2 headers are TIFF-like.
    if (IsTiffLike(raw)) {
        TiffWalk walk(raw);
        walk.Run();
        candidates = std::move(walk.candidates);
        orientation = walk.orientation;
    } else if (IsRaf(raw)) {
        candidates = RafCandidates(raw);
    } else if (IsCr3(raw)) {
        candidates = Cr3Candidates(raw);
    } else {
        return R::Fail("camera RAW: not a RAW structure scrpack knows (TIFF-based, RAF or CR3)");
    }
    std::optional<RawPreview> best;
    for (const Candidate& c : candidates) {
        if (!Fits(raw, c.offset, c.size)) continue;
        const Bytes jpeg = raw.subspan(size_t(c.offset), size_t(c.size));
        const std::optional<JpegSize> size = ReadableJpegSize(jpeg);
        if (!size) continue;
        // The area is computed in 64 bits so it cannot overflow. With strict ">", the earliest of
        // equally large candidates stays.
        if (!best || uint64_t(size->width) * size->height > uint64_t(best->width) * best->height) {
            best = RawPreview{jpeg, size->width, size->height, orientation};
        }
    }
    if (!best) return R::Fail("camera RAW: no preview JPEG found in it (scrpack does not develop raw sensor data)");
    // The longer side decides, e.g. a 160 x 120 preview fails while 640 x 427 passes.
    if (std::max(best->width, best->height) < kMinRawPreviewSide) {
        return R::Fail("camera RAW: its largest preview is only " + std::to_string(best->width) + " x " +
                       std::to_string(best->height) + " pixels, a thumbnail (scrpack does not develop raw sensor data)");
    }
    return R::Ok(*best);
}

}  // namespace gfx::codec
