/*
 * Reads the banner section out of the program's own file, sniffs its picture format and decodes
 * it, giving an empty bitmap at the first step that fails.
 */
#include "saver/banner.h"

#include <algorithm>

#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "gfx/codec/decode.h"

namespace saver {

namespace {

using gfx::codec::PictureFormat;

constexpr PictureFormat kBannerFormats[] = {PictureFormat::kBmp, PictureFormat::kJpeg, PictureFormat::kPng,
                                            PictureFormat::kGif};

}  // namespace

gfx::Bitmap32 LoadBannerPicture(const common::FilePath& programPath, const package::Package& p) {
    // A size of zero or less means no banner, and the file is not opened at all.
    if (p.Trailer.ConfigBannerSize <= 0) return {};
    std::optional<package::InputFile> file = package::InputFile::Open(programPath);
    if (!file) return {};
    package::VectorSink sink;
    // An extraction that stops short is treated as no banner rather than decoded in part.
    if (!package::ExtractEntry(*file, package::SectionEntry(p, package::Section::ConfigBanner), sink).complete)
        return {};
    // The section carries no extension: its first bytes say what it is.
    const PictureFormat format = gfx::codec::SniffFormat(sink.bytes());
    // A sniffed format outside the four allowed ones gives no banner even when a decoder could
    // read it.
    if (std::find(std::begin(kBannerFormats), std::end(kBannerFormats), format) == std::end(kBannerFormats)) return {};
    gfx::codec::DecodeResult picture = gfx::codec::DecodePicture(sink.bytes(), "");
    if (!picture) return {};
    // The bitmap is moved out of the result instead of copied.
    return std::move(picture.value().bitmap);
}

}  // namespace saver
