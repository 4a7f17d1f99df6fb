// codec_probe: decodes pictures with the Windows build of the codec library and writes each
// result's pixels as RGBA bytes, so the Wine test can hold them against ImageMagick's decode.
//   codec_probe <output folder> <picture>...
// prints a JSON array with one object per picture: file, ok, format, width, height, error; the
// pixels of picture i go to <output folder>\<i>.rgba.

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "console_out.h"
#include "gfx/codec/decode.h"
#include "json_writer.h"

namespace {

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

std::wstring Widen(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

void WriteRgba(const std::filesystem::path& path, const gfx::Bitmap32& bitmap) {
    std::vector<uint8_t> bytes;
    bytes.reserve(bitmap.byteSize());
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const gfx::Pixel p = bitmap.at(x, y);
            bytes.insert(bytes.end(), {gfx::RedOf(p), gfx::GreenOf(p), gfx::BlueOf(p), gfx::AlphaOf(p)});
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main() {
    int argc = 0;
    std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (!argv || argc < 2) {
        jsonout::WriteUtf8(STD_ERROR_HANDLE, "usage: codec_probe <output folder> <picture>...\n");
        return 2;
    }
    const std::filesystem::path out = argv.get()[1];
    jsonout::JsonWriter json;
    json.BeginArray();
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path file = argv.get()[i];
        const auto result = gfx::codec::DecodePictureFile(file);
        json.BeginObject();
        json.Field("file", file.wstring());
        json.Field("ok", result.ok());
        if (result.ok()) {
            json.Field("format", Widen(gfx::codec::FormatName(result->format)));
            json.Field("width", std::int64_t(result->bitmap.width()));
            json.Field("height", std::int64_t(result->bitmap.height()));
            WriteRgba(out / (std::to_wstring(i - 2) + L".rgba"), result->bitmap);
        } else {
            json.Field("error", Widen(result.error()));
        }
        json.EndObject();
    }
    json.EndArray();
    jsonout::WriteUtf8(STD_OUTPUT_HANDLE, json.Text() + "\n");
    return 0;
}
