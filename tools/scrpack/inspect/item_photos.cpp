/*
 * Reads what each item's own bytes say about the picture and writes one such record as a JSON
 * object. ItemPhotos sizes its result to the item count, so index i always belongs to item i. An
 * item that is empty, too large or does not extract whole keeps a default record instead of being
 * dropped. PhotoJson always writes "date" and "dateSource" and writes the other members only when
 * they hold something.
 */
#include "tools/scrpack/inspect/item_photos.h"

#include "common/package/entries.h"
#include "common/package/extract.h"

namespace scrpack {

namespace {

// Items past this size are not read for their metadata: long videos, whose movie header may sit
// anywhere in them.
constexpr int64_t kMaxItemBytes = int64_t(64) << 20;

// Skipping empty values means an unknown field is absent from the object rather than present as
// "".
void Text(JsonWriter& w, std::string_view key, const std::string& value) {
    if (value.empty()) return;
    w.Key(key);
    w.String(value);
}

}  // namespace

std::vector<gfx::codec::meta::PhotoMeta> ItemPhotos(const package::ByteSource& source, const package::Package& p) {
    // Default records are made up front so that skipped items still hold their slot and indices
    // stay aligned with ItemInfos.
    std::vector<gfx::codec::meta::PhotoMeta> photos(p.ItemInfos.size());
    for (size_t i = 0; i < photos.size(); ++i) {
        const package::EntryLocation entry = package::ItemEntry(p, i);
        // The limit is 64 << 20 = 67,108,864 bytes; a zero or negative size has nothing to read.
        if (entry.size <= 0 || entry.size > kMaxItemBytes) continue;
        package::VectorSink sink;
        // A partial extraction is skipped rather than parsed, so metadata is never read from
        // truncated bytes.
        if (!package::ExtractEntry(source, entry, sink).complete) continue;
        photos[i] = gfx::codec::meta::ReadPhotoMeta(sink.bytes());
    }
    return photos;
}

void PhotoJson(JsonWriter& w, const gfx::codec::meta::PhotoMeta& m) {
    w.BeginObject();
    w.Key("date");
    // With no capture time the key is still written, as null, so consumers can rely on "date"
    // being present.
    if (m.taken) w.String(gfx::codec::meta::FormatIsoDate(*m.taken));
    else w.Null();
    w.Key("dateSource");
    w.String(gfx::codec::meta::DateSourceName(m.dateSource));
    Text(w, "camera", m.Camera());
    Text(w, "make", m.make);
    Text(w, "model", m.model);
    if (m.position) {
        w.Key("gps");
        w.BeginObject();
        w.Key("latitude");
        w.Decimal(m.position->latitude, 6);
        w.Key("longitude");
        w.Decimal(m.position->longitude, 6);
        w.Key("text");
        w.String(gfx::codec::meta::FormatPosition(*m.position));
        w.EndObject();
    }
    Text(w, "title", m.title);
    Text(w, "description", m.description);
    if (!m.keywords.empty()) {
        w.Key("keywords");
        w.BeginArray();
        for (const std::string& k : m.keywords) w.String(k);
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace scrpack
