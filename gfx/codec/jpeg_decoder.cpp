// JPEG through libjpeg-turbo: baseline, progressive, greyscale, CMYK and YCCK; EXIF orientation;
// optional shrink by 1/2, 1/4 or 1/8 while decoding. Colour pictures decode straight into the
// bitmap's rows as BGRA, which is Bitmap32's memory layout, so the common case copies nothing.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "gfx/codec/decoders.h"
#include "gfx/codec/exif.h"
#include "gfx/codec/guarded_call.h"
#include "gfx/codec/orientation.h"

namespace gfx::codec::detail {
namespace {

// The library writes B, G, R, A bytes; they read as Bitmap32's 0xAARRGGBB words on little-endian
// machines only, which both our targets are.
static_assert(std::endian::native == std::endian::little);

struct ErrorSink {
    jpeg_error_mgr mgr;  // first, so the library's pointer to it is a pointer to the whole sink
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool endedEarly;
};

ErrorSink& SinkOf(j_common_ptr info) { return *reinterpret_cast<ErrorSink*>(info->err); }

void OnFatal(j_common_ptr info) {
    ErrorSink& sink = SinkOf(info);
    (*info->err->format_message)(info, sink.message);
    std::longjmp(sink.jump, 1);
}

// Warnings are not printed; the library recovers from most damage by itself, but where the data
// runs out (at the end of the file or at a marker) the rest would show as a grey block, so those
// fail the decode, at once rather than after decoding the grey rows.
void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    info->err->num_warnings++;
    if (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER) {
        ErrorSink& sink = SinkOf(info);
        sink.endedEarly = true;
        std::snprintf(sink.message, sizeof sink.message, "%s", "the file ends before the picture does");
        std::longjmp(sink.jump, 1);
    }
}

void Silent(j_common_ptr) {}

class Decompressor {
public:
    Decompressor() {
        info_.err = jpeg_std_error(&sink_.mgr);
        sink_.mgr.error_exit = OnFatal;
        sink_.mgr.emit_message = OnMessage;
        sink_.mgr.output_message = Silent;
        sink_.message[0] = 0;
        sink_.endedEarly = false;
    }
    ~Decompressor() {
        if (created_) jpeg_destroy_decompress(&info_);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    template <class Body>
    bool Run(Body body) {
        auto call = [&] {
            if (!created_) {
                jpeg_create_decompress(&info_);
                created_ = true;
            }
            body(info_);
        };
        return CallGuarded(sink_.jump, call);
    }

    jpeg_decompress_struct& info() { return info_; }
    const char* message() const { return sink_.message; }
    bool endedEarly() const { return sink_.endedEarly; }

private:
    jpeg_decompress_struct info_{};
    ErrorSink sink_{};
    bool created_ = false;
};

int OrientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1) continue;
        const int orientation = ExifOrientation({m->data, m->data_length});
        if (orientation != 1) return orientation;
    }
    return 1;
}

int ChooseDenominator(int uprightWidth, int uprightHeight, const ShrinkHint& hint) {
    if (hint.rule == ShrinkHint::Rule::kNone) return 1;
    for (int d : {8, 4, 2}) {
        const int w = (uprightWidth + d - 1) / d, h = (uprightHeight + d - 1) / d;
        const bool wide = w >= hint.width, tall = h >= hint.height;
        if (hint.rule == ShrinkHint::Rule::kBothSides ? wide && tall : wide || tall) return d;
    }
    return 1;
}

// One CMYK row to BGRA. CMYK JPEGs come from Adobe software or follow it, storing the inks inverted
// (255 = no ink); like the common decoders we read them so whether or not the Adobe marker says it.
// Converts in place.
void CmykToBgra(uint8_t* pixels, int count) {
    for (int i = 0; i < count; ++i, pixels += 4) {
        const unsigned c = pixels[0], m = pixels[1], y = pixels[2], k = pixels[3];
        pixels[0] = uint8_t((y * k + 127) / 255);
        pixels[1] = uint8_t((m * k + 127) / 255);
        pixels[2] = uint8_t((c * k + 127) / 255);
        pixels[3] = 255;
    }
}

}  // namespace

DecodeResult DecodeJpeg(Bytes bytes, const DecodeOptions& options) {
    Decompressor d;
    const bool headerRead = d.Run([&](jpeg_decompress_struct& info) {
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
        jpeg_read_header(&info, TRUE);
    });
    if (!headerRead) return Fail(PictureFormat::kJpeg, d.message());
    jpeg_decompress_struct& info = d.info();

    // The library's buffers grow with the full size (progressive files hold every coefficient).
    std::string tooBig = CheckDeclaredSize(info.image_width, info.image_height, options.maxPixels);
    if (tooBig.empty()) {
        tooBig = CheckDataFills(info.image_width, info.image_height, uint64_t(info.image_width) * info.image_height,
                                bytes.size(), kJpegPixelsPerByte);
    }
    if (!tooBig.empty()) return Fail(PictureFormat::kJpeg, tooBig);
    // Progressive files keep every coefficient of the picture: those buffers stay within the
    // working memory, or the decode fails (the library has no backing store to spill to).
    info.mem->max_memory_to_use = long(DecodeOptions::kWorkingBytes);

    const int orientation = OrientationOf(info);
    const bool swap = OrientationSwapsAxes(orientation);
    const int fullWidth = int(swap ? info.image_height : info.image_width);
    const int fullHeight = int(swap ? info.image_width : info.image_height);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (!d.Run([&](jpeg_decompress_struct& i) {
            i.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
            i.scale_num = 1;
            i.scale_denom = unsigned(ChooseDenominator(fullWidth, fullHeight, options.shrink));
            jpeg_calc_output_dimensions(&i);
        })) {
        return Fail(PictureFormat::kJpeg, d.message());
    }
    const int width = int(info.output_width), height = int(info.output_height);

    Picture picture;
    picture.format = PictureFormat::kJpeg;
    picture.fullWidth = fullWidth;
    picture.fullHeight = fullHeight;
    if (options.recycled) picture.bitmap = std::exchange(*options.recycled, Bitmap32());
    // Every pixel is written: a recycled bitmap of the size is used as it is.
    const int uprightWidth = swap ? height : width, uprightHeight = swap ? width : height;
    if (picture.bitmap.width() != uprightWidth || picture.bitmap.height() != uprightHeight ||
        picture.bitmap.byteSize() != size_t(width) * size_t(height) * sizeof(Pixel))
        picture.bitmap.SetSize(uprightWidth, uprightHeight, 0);

    // Rows that stay rows decode straight into their place (CMYK rows are as wide as BGRA ones, so
    // they convert there too) and are mirrored there when need be. Turned pictures gather a band
    // of rows first: placing them one by one would write each pixel to another upright row.
    std::vector<Pixel> band(swap ? size_t(width) * kPlacementBandRows : 0);
    int banded = 0;  // stored rows waiting in the band
    Pixel* const out = picture.bitmap.data();
    bool cancelled = false;
    const bool decoded = d.Run([&](jpeg_decompress_struct& i) {
        jpeg_start_decompress(&i);
        while (i.output_scanline < i.output_height) {
            if (options.cancel && options.cancel->load(std::memory_order_relaxed)) {
                cancelled = true;
                return;
            }
            const int y = int(i.output_scanline);
            const int wanted = std::min(height - y, kPlacementBandRows - banded);
            JSAMPROW rows[kPlacementBandRows];
            for (int k = 0; k < wanted; ++k) {
                Pixel* row = swap ? band.data() + size_t(banded + k) * size_t(width)
                                  : picture.bitmap.row(TargetOfStoredRow(orientation, height, y + k).row);
                rows[k] = reinterpret_cast<JSAMPROW>(row);
            }
            const int got = int(jpeg_read_scanlines(&i, rows, JDIMENSION(wanted)));
            for (int k = 0; k < got; ++k) {
                if (cmyk) CmykToBgra(rows[k], width);
                if (!swap && TargetOfStoredRow(orientation, height, y + k).mirrored) {
                    MirrorRow(reinterpret_cast<Pixel*>(rows[k]), width);
                }
            }
            if (!swap) continue;
            banded += got;
            if (banded == kPlacementBandRows || y + got == height) {
                PlaceStoredRows(orientation, band.data(), banded, y + got - banded, width, height, out);
                banded = 0;
            }
        }
    });
    if (!decoded) return Fail(PictureFormat::kJpeg, d.message());
    if (cancelled) return Fail(PictureFormat::kJpeg, "cancelled");
    if (d.endedEarly()) return Fail(PictureFormat::kJpeg, "the file ends before the picture does");
    return DecodeResult::Ok(std::move(picture));
}

}  // namespace gfx::codec::detail
