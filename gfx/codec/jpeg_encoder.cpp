#include "gfx/codec/jpeg_encoder.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <stdexcept>
#include <string>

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

}  // namespace

std::vector<uint8_t> EncodeJpeg(const gfx::Bitmap32& bitmap, int quality) {
    if (bitmap.empty()) throw std::runtime_error("nothing to write: the picture is empty");
    Compressor c;
    const bool done = c.Run([&](jpeg_compress_struct& info) {
        jpeg_mem_dest(&info, c.buffer(), c.size());
        info.image_width = JDIMENSION(bitmap.width());
        info.image_height = JDIMENSION(bitmap.height());
        info.input_components = 4;
        info.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // The library only reads the rows.
            JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<Pixel*>(bitmap.row(int(info.next_scanline))));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    });
    if (!done) throw std::runtime_error(std::string("libjpeg could not encode the picture: ") + c.message());
    return {*c.buffer(), *c.buffer() + *c.size()};
}

}  // namespace gfx::codec
