#pragma once
// Building a package: the builder tool uses it, and tests of every module make fixture packages
// with it in memory.
//
//   package::PackageContent c;
//   c.strings.Title = "Test";
//   c.items.push_back({info, package::StoreBytes(jpegBytes, package::Storage::Smaller)});
//   std::vector<uint8_t> file = package::BuildPackageBytes(c, engineBytes);
//
// The writer fills in every size, count and offset of the trailer and the records; the caller
// sets the rest (settings, captions, extensions, ...).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "common/package/byte_source.h"
#include "common/package/records.h"

namespace package {

// How one entry's bytes go into the package.
struct StoredEntry {
    std::shared_ptr<const ByteSource> data;  // the bytes as stored (a zlib stream when compressed); null = none
    int32_t size = 0;                        // the entry's own size
    bool compressed = false;

    bool present() const { return data != nullptr; }
    uint64_t storedLength() const { return data ? data->Size() : 0; }
};

enum class Storage {
    Raw,         // the bytes as they are
    Compressed,  // one zlib stream
    Smaller,     // compressed when that is smaller, else raw
};

// Stores `original` the chosen way. An empty entry is always compressed (into an 8-byte stream),
// because a raw entry of size 0 stands for the whole program file to the extractor. Throws
// std::length_error for entries of 2 GiB or more.
StoredEntry StoreEntry(std::shared_ptr<const ByteSource> original, Storage how);
StoredEntry StoreBytes(std::vector<uint8_t> bytes, Storage how);

// An entry already compressed elsewhere: `stream` holds the zlib stream of `size` bytes of data.
StoredEntry CompressedEntry(std::shared_ptr<const ByteSource> stream, int32_t size);

struct ContentItem {
    TSCItemInfo info;
    StoredEntry data;
};
struct ContentMask {
    TSCMaskInfo info;
    StoredEntry data;
};
struct ContentSound {
    TSCSoundInfo info;
    StoredEntry data;
};
struct ContentMelody {
    TSCMelodyInfo info;
    StoredEntry data;
};

struct PackageContent {
    TSCFixedSizeInfo trailer;  // sizes and counts are filled in by the writer
    TSCVarSizeInfo strings;
    StoredEntry flashControl;  // raw sections; absent or empty = none
    StoredEntry preview;
    StoredEntry configBanner;
    StoredEntry exitBanner;  // compressed sections; absent = none
    StoredEntry logo;
    StoredEntry background;
    std::vector<ContentItem> items;
    // Bytes after the last item's data, inside the items section (the photo-frame entry, see
    // frame_entry.h): readers that follow the records' offsets never reach them.
    std::vector<uint8_t> itemsTail;
    std::vector<ContentMask> masks;
    std::vector<ContentSound> sounds;
    std::vector<ContentMelody> melodies;
};

// A package that cannot be laid out or written (too large, an entry stored the wrong way, a
// source that cannot be read, a sink that refuses).
class PackageWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The trailer and the records as they will be written.
struct PackageLayout {
    TSCFixedSizeInfo trailer;
    std::vector<TSCItemInfo> items;
    std::vector<TSCMaskInfo> masks;
    std::vector<TSCSoundInfo> sounds;
    std::vector<TSCMelodyInfo> melodies;
};

PackageLayout LayOutPackage(const PackageContent& content);

// Called with the bytes written so far and the package size.
using WriteProgressFn = std::function<void(uint64_t written, uint64_t total)>;

// Writes sections, trailer and magic: the bytes that follow the engine image.
void WritePackage(const PackageContent& content, ByteSink& sink, const WriteProgressFn& progress = {});

// The engine image followed by the package.
std::vector<uint8_t> BuildPackageBytes(const PackageContent& content, std::span<const uint8_t> engine = {});

}  // namespace package
