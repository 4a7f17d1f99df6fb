// Decodes each file named on the command line with the picture libraries the Windows programs link
// and prints its format, size, a CRC-32 of its RGBA pixels and three sample pixels, one line per
// file, so that a test can compare them with another decoder's reading of the same file.
// Exit code 1 when any file fails, 2 without arguments.
#include "decoders.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace {

using proof::Bytes;
using proof::Image;

struct Format {
    std::string_view name;
    std::string_view signature;
    Image (*decode)(Bytes);
};

using namespace std::string_view_literals;
constexpr Format kFormats[] = {
    {"jpeg", "\xFF\xD8\xFF"sv, proof::DecodeJpeg},
    {"png", "\x89PNG\r\n\x1A\n"sv, proof::DecodePng},
    {"tiff", "II*\0"sv, proof::DecodeTiff},
    {"tiff", "MM\0*"sv, proof::DecodeTiff},
    {"gif", "GIF87a"sv, proof::DecodeGif},
    {"gif", "GIF89a"sv, proof::DecodeGif},
};

const Format* FindFormat(Bytes data)
{
    for (const Format& format : kFormats) {
        const std::string_view head(reinterpret_cast<const char*>(data.data()),
                                    std::min(data.size(), format.signature.size()));
        if (head == format.signature)
            return &format;
    }
    return nullptr;
}

std::vector<std::uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw proof::DecodeError("cannot open the file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string PixelHex(const Image& image, int x, int y)
{
    const std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
    char text[9];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", p[0], p[1], p[2], p[3]);
    return text;
}

// "<format> <w>x<h> crc32=<hex> first=<rgba> centre=<rgba> last=<rgba>"
std::string Describe(std::string_view format, const Image& image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * image.height * 4)
        throw proof::DecodeError("decoder returned an empty or inconsistent picture");
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, image.rgba.data(), image.rgba.size());
    char head[96];
    std::snprintf(head, sizeof head, "%.*s %dx%d crc32=%08lx", static_cast<int>(format.size()),
                  format.data(), image.width, image.height, static_cast<unsigned long>(crc));
    return std::string(head) + " first=" + PixelHex(image, 0, 0) +
           " centre=" + PixelHex(image, image.width / 2, image.height / 2) +
           " last=" + PixelHex(image, image.width - 1, image.height - 1);
}

bool Report(const char* path)
{
    try {
        const std::vector<std::uint8_t> data = ReadFile(path);
        const Format* format = FindFormat(data);
        if (!format)
            throw proof::DecodeError("unknown picture format");
        const std::string line = Describe(format->name, format->decode(data));
        std::printf("%s: %s\n", path, line.c_str());
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: error: %s\n", path, e.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: decode_proof FILE...\n");
        return 2;
    }
    bool all_good = true;
    for (int i = 1; i < argc; ++i)
        all_good = Report(argv[i]) && all_good;
    return all_good ? 0 : 1;
}
