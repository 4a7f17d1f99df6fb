#pragma once
// What the pictures and videos of a package say about themselves, read from the bytes each item
// carries (a converted photo carries what its original said: the builder writes it in).

#include <vector>

#include "common/package/byte_source.h"
#include "common/package/reader.h"
#include "gfx/codec/meta/photo_meta.h"
#include "tools/scrpack/common/json_writer.h"

namespace scrpack {

// One record per item of the package; empty for an item that is larger than what is read
// (64 MiB) or does not come out whole.
std::vector<gfx::codec::meta::PhotoMeta> ItemPhotos(const package::ByteSource& source, const package::Package& p);

// The record as a JSON object: "date" and "dateSource" ("EXIF", "XMP", "IPTC", "QuickTime", "file
// time", "none"), then only what is known of "camera", "make", "model", "gps" (degrees and as
// text), "title", "description", "keywords".
void PhotoJson(JsonWriter& w, const gfx::codec::meta::PhotoMeta& meta);

}  // namespace scrpack
