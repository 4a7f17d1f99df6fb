#include "gfx/codec/photo/jpeg_upright.h"

#include <turbojpeg.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "gfx/codec/exif.h"

namespace gfx::codec {
namespace {

// Calls `f` with each APP1 segment's payload that is an EXIF block, up to the first scan; the walk
// stops at anything that is not a well-formed marker segment.
void ForEachExifBlock(std::span<const uint8_t> jpeg, const std::function<void(size_t at, size_t size)>& f) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return;
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return;
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return;  // the scan starts, or the picture ends
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;  // markers without a length
            continue;
        }
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2 || at + 2 + length > jpeg.size()) return;
        if (marker == 0xE1 && detail::HasExifPrefix(jpeg.subspan(at + 4, length - 2))) f(at + 4, length - 2);
        at += 2 + length;
    }
}

// EXIF orientation 1..8 as the transform that undoes it.
TJXOP TransformOf(int orientation) {
    static constexpr std::array<TJXOP, 9> kOps = {TJXOP_NONE,      TJXOP_NONE,  TJXOP_HFLIP,
                                                  TJXOP_ROT180,    TJXOP_VFLIP, TJXOP_TRANSPOSE,
                                                  TJXOP_ROT90,     TJXOP_TRANSVERSE, TJXOP_ROT270};
    return orientation >= 1 && orientation <= 8 ? kOps[size_t(orientation)] : TJXOP_NONE;
}

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct BufferFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

int JpegOrientation(std::span<const uint8_t> jpeg) {
    int orientation = 1;
    ForEachExifBlock(jpeg, [&](size_t at, size_t size) {
        if (orientation == 1) orientation = detail::ExifOrientation(jpeg.subspan(at, size));
    });
    return orientation;
}

void ResetJpegOrientation(std::span<uint8_t> jpeg) {
    ForEachExifBlock(jpeg, [&](size_t at, size_t size) {
        const std::span<uint8_t> tiff = jpeg.subspan(at + detail::kExifPrefixSize, size - detail::kExifPrefixSize);
        const std::optional<detail::OrientationEntry> entry = detail::FindTiffOrientation(tiff);
        if (!entry) return;
        tiff[entry->offset] = entry->bigEndian ? 0 : 1;
        tiff[entry->offset + 1] = entry->bigEndian ? 1 : 0;
    });
}

Result<std::vector<uint8_t>> TurnJpegLosslessly(std::span<const uint8_t> jpeg, int orientation, uint64_t maxPixels) {
    using R = Result<std::vector<uint8_t>>;
    const std::unique_ptr<void, HandleCloser> handle(tjInitTransform());
    if (!handle) return R::Fail(std::string("JPEG: cannot start the lossless turn: ") + tjGetErrorStr2(nullptr));
    // The size comes first, so a small file that declares a huge picture is refused before the
    // transform takes memory for its coefficients.
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height,
                            &subsampling, &colourspace) != 0) {
        return R::Fail(std::string("JPEG: ") + tjGetErrorStr2(handle.get()));
    }
    if (uint64_t(width) * uint64_t(height) > maxPixels) {
        return R::Fail("JPEG: " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large");
    }
    tjtransform transform{};
    transform.op = TransformOf(orientation);
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // A warning (damaged data the decoder would read past) fails the turn as an error does.
    const int status = tjTransform(handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1, &out,
                                   &outSize, &transform, TJFLAG_LIMITSCANS);
    const std::unique_ptr<unsigned char, BufferFree> owned(out);
    if (status != 0) return R::Fail(std::string("JPEG: ") + tjGetErrorStr2(handle.get()));
    std::vector<uint8_t> turned(out, out + outSize);
    ResetJpegOrientation(turned);
    return R::Ok(std::move(turned));
}

}  // namespace gfx::codec
