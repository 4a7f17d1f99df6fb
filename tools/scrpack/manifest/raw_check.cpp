/*
 * Checks whether a camera RAW file yields a picture by reading the whole file, confirming that its
 * bytes (not only its extension) make it a RAW, and asking the RAW preview finder for its embedded
 * preview; the finder's error text is the answer.
 */
#include "raw_check.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "gfx/codec/photo/photo_decode.h"
#include "gfx/codec/photo/raw_preview.h"
#include "tools/scrpack/common/paths.h"

namespace scrpack {

bool IsRawPath(const std::filesystem::path& path) {
    return gfx::codec::PhotoFormatFromExtension(ExtensionOf(path)) == gfx::codec::PhotoFormat::kRaw;
}

std::string RawPreviewProblem(const std::filesystem::path& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // A size error or a file over INT32_MAX bytes gives an empty answer, the same as an unreadable
    // file.
    if (ec || size > uintmax_t(INT32_MAX)) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return {};
    // A file that only carries a RAW extension goes to the decoder its bytes name.
    if (gfx::codec::ChoosePhotoFormat(bytes, ExtensionOf(path)) != gfx::codec::PhotoFormat::kRaw) return {};
    const gfx::codec::Result<gfx::codec::RawPreview> preview = gfx::codec::FindRawPreview(bytes);
    return preview ? std::string() : preview.error();
}

}  // namespace scrpack
