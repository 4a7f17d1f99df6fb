#include "gfx/codec/jpeg_encoder.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "gfx/codec/guarded_call.h"

namespace gfx::codec {

namespace {

// Bitmap32 rows are B, G, R, A bytes on little-endian machines, which the library reads directly.
static_assert(std::endian::native == std::endian::little);

struct ErrorSink {
    jpeg_error_mgr mgr;  // first, so the library's pointer to it is a pointer to the whole sink
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnFatal(j_common_ptr info) {
    ErrorSink& sink = *reinterpret_cast<ErrorSink*>(info->err);
    (*info->err->format_message)(info, sink.message);
    std::longjmp(sink.jump, 1);
}

void Silent(j_common_ptr) {}

// The compressor and the memory the library hands back, released on every path.
class Compressor {
public:
    Compressor() {
        info_.err = jpeg_std_error(&sink_.mgr);
        sink_.mgr.error_exit = OnFatal;
        sink_.mgr.output_message = Silent;
        sink_.message[0] = 0;
    }
    ~Compressor() {
        if (created_) jpeg_destroy_compress(&info_);
        std::free(buffer_);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    template <class Body>
    bool Run(Body body) {
        auto call = [&] {
            if (!created_) {
                jpeg_create_compress(&info_);
                created_ = true;
            }
            body(info_);
        };
        return detail::CallGuarded(sink_.jump, call);
    }

    unsigned char** buffer() { return &buffer_; }
    unsigned long* size() { return &size_; }
    const char* message() const { return sink_.message; }

private:
    jpeg_compress_struct info_{};
    ErrorSink sink_{};
    bool created_ = false;
    unsigned char* buffer_ = nullptr;
    unsigned long size_ = 0;
};

// The compressed bytes, or the library's complaint as an exception.
std::vector<uint8_t> Result(Compressor& c, bool done) {
    if (!done) throw std::runtime_error(std::string("libjpeg could not encode the picture: ") + c.message());
    return {*c.buffer(), *c.buffer() + *c.size()};
}

void Begin(jpeg_compress_struct& info, Compressor& c, int width, int height, J_COLOR_SPACE space, int components,
           int quality) {
    jpeg_mem_dest(&info, c.buffer(), c.size());
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
}

// Rows of one plane copied into a band of `rows` rows, each as wide as the library reads it: the
// library pads nothing itself in raw mode, so the last column and row are repeated into the edge
// blocks as its own padding would.
class PaddedBand {
public:
    PaddedBand(const YCbCr420View::Plane& plane, int width, int height, int paddedWidth, int rows)
        : plane_(plane), width_(width), height_(height), paddedWidth_(size_t(paddedWidth)),
          storage_(paddedWidth_ * size_t(rows)), rows_(size_t(rows)) {
        for (size_t r = 0; r < rows_.size(); ++r) rows_[r] = storage_.data() + r * paddedWidth_;
    }

    JSAMPARRAY Fill(int firstRow) {
        for (size_t r = 0; r < rows_.size(); ++r) {
            const int from = std::min(firstRow + int(r), height_ - 1);
            const uint8_t* in = plane_.data + ptrdiff_t(from) * plane_.stride;
            std::copy(in, in + width_, rows_[r]);
            std::fill(rows_[r] + width_, rows_[r] + paddedWidth_, in[width_ - 1]);
        }
        return rows_.data();
    }

private:
    YCbCr420View::Plane plane_;
    int width_, height_;
    size_t paddedWidth_;
    std::vector<JSAMPLE> storage_;
    std::vector<JSAMPROW> rows_;
};

}  // namespace

std::vector<uint8_t> EncodeJpeg(const gfx::Bitmap32& bitmap, int quality) {
    if (bitmap.empty()) throw std::runtime_error("nothing to write: the picture is empty");
    Compressor c;
    const bool done = c.Run([&](jpeg_compress_struct& info) {
        Begin(info, c, bitmap.width(), bitmap.height(), JCS_EXT_BGRX, 4, quality);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // The library only reads the rows.
            JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<Pixel*>(bitmap.row(int(info.next_scanline))));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    });
    return Result(c, done);
}

std::vector<uint8_t> EncodeJpeg(const YCbCr420View& picture, int quality) {
    if (picture.width <= 0 || picture.height <= 0 || !picture.y.data || !picture.cb.data || !picture.cr.data) {
        throw std::runtime_error("nothing to write: the picture is empty");
    }
    Compressor c;
    // Made before the library runs: the guarded call may jump out of it, past any destructor.
    const int mcuWidth = (picture.width + 15) / 16 * 16;
    const int chromaWidth = (picture.width + 1) / 2, chromaHeight = (picture.height + 1) / 2;
    PaddedBand y(picture.y, picture.width, picture.height, mcuWidth, 16);
    PaddedBand cb(picture.cb, chromaWidth, chromaHeight, mcuWidth / 2, 8);
    PaddedBand cr(picture.cr, chromaWidth, chromaHeight, mcuWidth / 2, 8);
    const bool done = c.Run([&](jpeg_compress_struct& info) {
        Begin(info, c, picture.width, picture.height, JCS_YCbCr, 3, quality);
        // The defaults for YCbCr input already sample luma 2x2 and chroma 1x1: 4:2:0.
        info.raw_data_in = TRUE;
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            const int row = int(info.next_scanline);
            JSAMPARRAY planes[3] = {y.Fill(row), cb.Fill(row / 2), cr.Fill(row / 2)};
            jpeg_write_raw_data(&info, planes, 16);
        }
        jpeg_finish_compress(&info);
    });
    return Result(c, done);
}

}  // namespace gfx::codec
