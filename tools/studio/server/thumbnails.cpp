/*
 * Makes and caches JPEG thumbnails of pictures on demand. Get builds a key from the file's path,
 * size, modification time and kSide, and names a file in the cache folder after VersionOf of that
 * key. When that file can be read it is returned as is; otherwise MakeThumbnail decodes, shrinks
 * and encodes the picture, and the result is written through an atomic output file. ShownSizeOf
 * decodes a thumbnail again to learn its width and height, and StudioCacheFolder places the cache
 * beside the manifest.
 */
#include "thumbnails.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/debug_output.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/photo/photo_decode.h"
#include "gfx/compose/loaders.h"
#include "gfx/stretch.h"
#include "manifest_session.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/paths.h"

namespace studio {
namespace {

constexpr int kQuality = 80;

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // An unreadable file and an empty one both give no bytes, which Get treats as a cache miss and
    // MakeThumbnail as an error.
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> MakeThumbnail(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = ReadFile(file);
    if (bytes.empty()) throw std::runtime_error("cannot read " + scrpack::PathToUtf8(file));
    gfx::codec::DecodeOptions options;
    // A JPEG decodes at 1/2 .. 1/8 of its size when that still covers the thumbnail.
    options.shrink = {gfx::codec::ShrinkHint::Rule::kEitherSide, ThumbnailCache::kSide, ThumbnailCache::kSide};
    auto decoded = gfx::codec::DecodeAnyPicture(bytes, scrpack::ExtensionOf(file), options);
    if (!decoded) throw std::runtime_error(decoded.error());
    const gfx::Bitmap32 picture = compose::PreparePicture(std::move(decoded).value(), 0);
    // Only shrinks, never enlarges: 1024 x 768 gives a scale of 0.25 and so 256 x 192, while 100 x
    // 50 keeps a scale of 1.
    const double scale = std::min(1.0, double(ThumbnailCache::kSide) / std::max(picture.width(), picture.height()));
    // Rounding may reach zero on a thin picture (4000 x 1 gives 0.064), so each side is held at
    // one pixel at least.
    const int w = std::max(1, int(picture.width() * scale + 0.5));
    const int h = std::max(1, int(picture.height() * scale + 0.5));
    gfx::Bitmap32 small(w, h);
    gfx::Stretch(small, small.bounds(), picture, picture.bounds(), {gfx::Filter::Linear, gfx::DrawMode::Opaque, 255});
    return gfx::codec::EncodeJpeg(small, kQuality);
}

}  // namespace

std::optional<std::pair<int, int>> ShownSizeOf(const ThumbnailCache& thumbnails, const std::filesystem::path& file) {
    try {
        const std::vector<uint8_t> jpeg = thumbnails.Get(file);
        auto decoded = gfx::codec::DecodePicture(jpeg, "jpg");
        if (decoded) return std::pair{decoded.value().bitmap.width(), decoded.value().bitmap.height()};
        common::DebugOutput("studio: a thumbnail does not decode: " + decoded.error());
    } catch (const std::exception& e) {
        common::DebugOutput(std::string("studio: no thumbnail for the pair rule: ") + e.what());
    }
    return std::nullopt;
}

std::filesystem::path StudioCacheFolder(const std::filesystem::path& manifest) { return manifest.parent_path() / ".scrpack-studio"; }

ThumbnailCache::ThumbnailCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::vector<uint8_t> ThumbnailCache::Get(const std::filesystem::path& file) const {
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file, ec);
    const auto time = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
    if (ec) throw std::runtime_error("cannot read " + scrpack::PathToUtf8(file));
    std::ostringstream key;
    // A new size or modification time gives a new name, so an edited file gets a fresh thumbnail;
    // kSide in the key keeps thumbnails of another side length apart.
    key << scrpack::PathToUtf8(file) << '\n' << size << '\n' << time << '\n' << kSide;
    const std::filesystem::path cached = folder_ / (VersionOf(key.str()) + ".jpg");
    if (std::vector<uint8_t> bytes = ReadFile(cached); !bytes.empty()) return bytes;

    std::vector<uint8_t> thumbnail = MakeThumbnail(file);
    // A failed write only costs the cache; the thumbnail made is still returned.
    try {
        std::filesystem::create_directories(folder_);
        scrpack::AtomicOutputFile out(cached);
        if (!out.sink().Write(thumbnail)) out.ThrowIfFailed();
        out.Commit();
    } catch (const std::exception&) {
        // A folder without write access only costs the cache.
        common::TraceCaughtException("studio thumbnail cache");
    }
    return thumbnail;
}

}  // namespace studio
