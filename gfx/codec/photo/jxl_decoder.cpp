// JPEG XL through libjxl: the first frame, its orientation applied by the library. Pictures
// stored in the codec's own colour space come out as sRGB directly; ones kept in their original
// profile are converted from it.
#include <jxl/decode.h>
#include <jxl/decode_cxx.h>
#include <jxl/encode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec::detail {
namespace {

bool IsSrgb(const JxlColorEncoding& c) {
    // All four fields must match; any other white point, primaries or transfer function is not
    // sRGB here.
    return c.color_space == JXL_COLOR_SPACE_RGB && c.white_point == JXL_WHITE_POINT_D65 &&
           c.primaries == JXL_PRIMARIES_SRGB && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

// The ICC profile of the decoded pixels; empty when they are sRGB already.
std::vector<uint8_t> DataProfile(const JxlDecoder* decoder) {
    // The data target describes the pixels as they land in the buffer. When the preferred sRGB
    // profile was honoured, they read as sRGB and need no conversion.
    JxlColorEncoding encoding;
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) ==
            JXL_DEC_SUCCESS &&
        IsSrgb(encoding)) {
        return {};
    }
    size_t size = 0;
    // Otherwise the pixels stay in the file's own profile: its ICC bytes are fetched, size first,
    // and any failure returns empty, so no conversion happens.
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS) return {};
    std::vector<uint8_t> icc(size);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, icc.data(), icc.size()) !=
        JXL_DEC_SUCCESS) {
        return {};
    }
    return icc;
}

// RGBA bytes to Bitmap32's B, G, R, A, in place.
void SwapRedBlue(Bitmap32& bitmap) {
    Pixel* p = bitmap.data();
    const size_t n = size_t(bitmap.width()) * size_t(bitmap.height());
    for (size_t i = 0; i < n; ++i) {
        const Pixel v = p[i];  // bytes R, G, B, A read as 0xAABBGGRR
        // Keeps the alpha and green bytes and swaps red with blue. With R = 0x11, G = 0x22, B =
        // 0x33, A = 0x44, v = 0x44332211 becomes 0x44112233, whose bytes in memory are B, G, R, A.
        p[i] = (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
    }
}

}  // namespace

bool JpegXlBuiltIn() { return true; }

DecodeResult DecodeJpegXl(Bytes bytes, const DecodeOptions& options) {
    const JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    if (!decoder) return PhotoFail(PhotoFormat::kJpegXl, "out of memory");
    JxlDecoder* d = decoder.get();
    if (JxlDecoderSubscribeEvents(d, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(d, bytes.data(), bytes.size()) != JXL_DEC_SUCCESS) {
        return PhotoFail(PhotoFormat::kJpegXl, "the library does not start");
    }
    // The whole file is given at once, so a later request for more input means the file is cut
    // short.
    JxlDecoderCloseInput(d);

    // Four 8-bit channels with no row alignment, so rows are packed as width × 4 bytes, as in
    // Bitmap32.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info{};
    Picture picture;
    bool alpha = false;
    for (;;) {
        // Cancellation is seen only between the library's events, not while it is working inside
        // one.
        if (options.cancel && options.cancel->load(std::memory_order_relaxed)) {
            return PhotoFail(PhotoFormat::kJpegXl, "cancelled");
        }
        switch (JxlDecoderProcessInput(d)) {
            case JXL_DEC_BASIC_INFO: {
                if (JxlDecoderGetBasicInfo(d, &info) != JXL_DEC_SUCCESS) {
                    return PhotoFail(PhotoFormat::kJpegXl, "the header is damaged");
                }
                // The size is checked on the header, before the output buffer is allocated.
                if (const std::string tooBig = CheckDeclaredSize(info.xsize, info.ysize, options.maxPixels);
                    !tooBig.empty()) {
                    return PhotoFail(PhotoFormat::kJpegXl, tooBig);
                }
                alpha = info.alpha_bits > 0;
                break;
            }
            case JXL_DEC_COLOR_ENCODING: {
                // Only honoured where the pixels are stored in the codec's own colour space.
                JxlColorEncoding srgb;
                JxlColorEncodingSetToSRGB(&srgb, info.num_color_channels == 1 ? JXL_TRUE : JXL_FALSE);
                JxlDecoderSetPreferredColorProfile(d, &srgb);
                break;
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                // The library applies the orientation, and orientations from transpose on swap the
                // axes, so the buffer takes the upright sizes.
                const bool swap = info.orientation >= JXL_ORIENT_TRANSPOSE;
                const int width = int(swap ? info.ysize : info.xsize), height = int(swap ? info.xsize : info.ysize);
                size_t size = 0;
                if (JxlDecoderImageOutBufferSize(d, &format, &size) != JXL_DEC_SUCCESS ||
                    size != size_t(width) * size_t(height) * 4) {
                    return PhotoFail(PhotoFormat::kJpegXl, "the picture's size does not match its header");
                }
                picture.bitmap.SetSizeForOverwrite(width, height);
                if (JxlDecoderSetImageOutBuffer(d, &format, picture.bitmap.data(), picture.bitmap.byteSize()) !=
                    JXL_DEC_SUCCESS) {
                    return PhotoFail(PhotoFormat::kJpegXl, "the pixel format is refused");
                }
                break;
            }
            case JXL_DEC_FULL_IMAGE: {
                // The first frame is the picture; an animation's later frames are not read.
                SwapRedBlue(picture.bitmap);
                ConvertProfileToSrgb(picture.bitmap, DataProfile(d));
                if (alpha) ClearTransparentColour(picture.bitmap);
                picture.fullWidth = picture.bitmap.width();
                picture.fullHeight = picture.bitmap.height();
                return DecodeResult::Ok(std::move(picture));
            }
            // Input was closed above, so asking for more means the data is truncated.
            case JXL_DEC_NEED_MORE_INPUT: return PhotoFail(PhotoFormat::kJpegXl, "the file ends before the picture does");
            // Success before a full frame means the file ended without any picture.
            case JXL_DEC_SUCCESS: return PhotoFail(PhotoFormat::kJpegXl, "the file holds no picture");
            case JXL_DEC_ERROR: return PhotoFail(PhotoFormat::kJpegXl, "the file is damaged");
            default: return PhotoFail(PhotoFormat::kJpegXl, "the file does not decode");
        }
    }
}

}  // namespace gfx::codec::detail
