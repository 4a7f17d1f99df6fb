// Feeds arbitrary files to the photo metadata reader (every container: JPEG, PNG, WebP, TIFF,
// ISO-BMFF, JPEG XL), then writes what it found into a picture as the builder does and reads it
// back. What the reader gives must be well formed (a real date, UTF-8 texts, a place on the globe)
// and must survive the builder's packet unchanged.

#include <cmath>
#include <string>
#include <vector>

#include "common/codepage/code_page.h"
#include "fuzz_input.h"
#include "gfx/codec/meta/photo_meta.h"
#include "gfx/codec/meta/xmp_writer.h"

namespace {

using namespace gfx::codec::meta;

bool Utf8(const std::string& s) {
    for (size_t at = 0; at < s.size();) {
        if (!common::DecodeUtf8(s, at)) return false;
    }
    return true;
}

// The smallest start of a JPEG the packet goes into: SOI and a JFIF APP0.
const std::vector<uint8_t> kJpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PhotoMeta m = ReadPhotoMeta(std::span(data, size));
    fuzz::Check(m.taken.has_value() == (m.dateSource != DateSource::kNone));
    fuzz::Check(m.dateSource != DateSource::kFileTime);
    if (m.taken) fuzz::Check(m.taken->Valid());
    if (m.position) {
        fuzz::Check(std::abs(m.position->latitude) <= 90 && std::abs(m.position->longitude) <= 180);
    }
    for (const std::string* text : {&m.make, &m.model, &m.title, &m.description}) fuzz::Check(Utf8(*text));
    for (const std::string& k : m.keywords) fuzz::Check(Utf8(k) && !k.empty());

    const std::string packet = MakeXmpPacket(m);
    if (packet.size() + 40 > 65533) return 0;  // too large for a JPEG segment: not written
    const PhotoMeta back = ReadPhotoMeta(WithXmp(kJpegStart, packet));
    fuzz::Check(back.title == m.title && back.description == m.description && back.keywords == m.keywords);
    fuzz::Check(back.make == m.make && back.model == m.model);
    fuzz::Check(back.taken.has_value() == m.taken.has_value());
    if (m.taken) fuzz::Check(FormatIsoDate(*back.taken) == FormatIsoDate(*m.taken));
    fuzz::Check(back.position.has_value() == m.position.has_value());
    if (m.position) {
        fuzz::Check(std::abs(back.position->latitude - m.position->latitude) < 1e-6);
        fuzz::Check(std::abs(back.position->longitude - m.position->longitude) < 1e-6);
    }
    return 0;
}
