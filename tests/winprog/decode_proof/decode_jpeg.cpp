#include "decoders.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h uses FILE and size_t without including their headers

#include <jpeglib.h>

namespace proof {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// setjmp in Run with the formatted message. Warnings keep the first one's text instead of printing.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

ErrorManager& ErrorsOf(j_common_ptr cinfo) { return *reinterpret_cast<ErrorManager*>(cinfo->err); }

[[noreturn]] void OnFatalError(j_common_ptr cinfo)
{
    (*cinfo->err->format_message)(cinfo, ErrorsOf(cinfo).message);
    std::longjmp(ErrorsOf(cinfo).jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;  // trace output
    if (cinfo->err->num_warnings++ == 0)
        (*cinfo->err->format_message)(cinfo, ErrorsOf(cinfo).message);
}

class Decompressor {
public:
    Decompressor()
    {
        cinfo_.err = jpeg_std_error(&err_.pub);
        err_.pub.error_exit = OnFatalError;
        err_.pub.emit_message = OnMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo_); }  // safe on a never-created struct
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    Image Decode(Bytes data)
    {
        Image out;
        if (!Run(data, out))
            throw DecodeError(err_.message);
        // Truncated or damaged data only raises warnings in libjpeg; the rest of the picture is
        // then invented, which must not pass for a good decode.
        if (err_.pub.num_warnings > 0)
            throw DecodeError(err_.message);
        return out;
    }

private:
    // Everything between setjmp and a possible longjmp is trivially destructible: the jump skips
    // no destructor. The pixels live in the caller's Image.
    bool Run(Bytes data, Image& out)
    {
        if (setjmp(err_.jump))
            return false;
        jpeg_create_decompress(&cinfo_);
        jpeg_mem_src(&cinfo_, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&cinfo_, TRUE);
        cinfo_.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&cinfo_);
        out.width = static_cast<int>(cinfo_.output_width);
        out.height = static_cast<int>(cinfo_.output_height);
        const std::size_t stride = std::size_t{cinfo_.output_width} * 4;
        out.rgba.resize(stride * cinfo_.output_height);
        while (cinfo_.output_scanline < cinfo_.output_height) {
            JSAMPROW row = out.rgba.data() + stride * cinfo_.output_scanline;
            jpeg_read_scanlines(&cinfo_, &row, 1);
        }
        jpeg_finish_decompress(&cinfo_);
        return true;
    }

    jpeg_decompress_struct cinfo_{};
    ErrorManager err_{};
};

}  // namespace

Image DecodeJpeg(Bytes data)
{
    Decompressor decompressor;
    return decompressor.Decode(data);
}

}  // namespace proof
