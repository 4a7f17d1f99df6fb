// JPEG through libjpeg-turbo: baseline, progressive, greyscale, CMYK and YCCK; EXIF orientation;
// optional shrink by 1/2, 1/4 or 1/8 while decoding. Colour pictures decode straight into the
// bitmap's rows as BGRA, which is Bitmap32's memory layout, so the common case copies nothing.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <bit>
#include <cstring>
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
// fail the decode.
void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    if (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER) SinkOf(info).endedEarly = true;
    info->err->num_warnings++;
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
void CmykToBgra(const uint8_t* cmyk, uint8_t* bgra, int count) {
    for (int i = 0; i < count; ++i, cmyk += 4, bgra += 4) {
        const unsigned k = cmyk[3];
        bgra[0] = uint8_t((cmyk[2] * k + 127) / 255);
        bgra[1] = uint8_t((cmyk[1] * k + 127) / 255);
        bgra[2] = uint8_t((cmyk[0] * k + 127) / 255);
        bgra[3] = 255;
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
    const std::string tooBig = CheckDeclaredSize(info.image_width, info.image_height, options.maxPixels);
    if (!tooBig.empty()) return Fail(PictureFormat::kJpeg, tooBig);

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
    picture.bitmap.SetSize(swap ? height : width, swap ? width : height, 0);  // every pixel is written
    const bool direct = !cmyk && orientation == 1;
    std::vector<uint8_t> rowBuffer(direct ? 0 : size_t(width) * 8);  // CMYK row, then its BGRA row

    Pixel* const out = picture.bitmap.data();
    const bool decoded = d.Run([&](jpeg_decompress_struct& i) {
        jpeg_start_decompress(&i);
        while (i.output_scanline < i.output_height) {
            const int y = int(i.output_scanline);
            if (direct) {
                JSAMPROW rows[4];
                const int n = height - y < 4 ? height - y : 4;
                for (int k = 0; k < n; ++k) rows[k] = reinterpret_cast<JSAMPROW>(picture.bitmap.row(y + k));
                jpeg_read_scanlines(&i, rows, JDIMENSION(n));
                continue;
            }
            JSAMPROW row = rowBuffer.data();
            if (jpeg_read_scanlines(&i, &row, 1) != 1) continue;
            const uint8_t* bgra = row;
            if (cmyk) {
                CmykToBgra(row, row + size_t(width) * 4, width);
                bgra = row + size_t(width) * 4;
            }
            const RowPlacement place = PlaceStoredRow(orientation, width, height, y);
            ptrdiff_t at = place.start;
            for (int x = 0; x < width; ++x, at += place.step) std::memcpy(&out[at], bgra + 4 * x, 4);
        }
    });
    if (!decoded) return Fail(PictureFormat::kJpeg, d.message());
    if (d.endedEarly()) return Fail(PictureFormat::kJpeg, "the file ends before the picture does");
    return DecodeResult::Ok(std::move(picture));
}

}  // namespace gfx::codec::detail
