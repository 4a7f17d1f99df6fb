#pragma once
// Where one entry's data lies in the file and how it is stored: the arguments of an extraction.

#include <cstddef>
#include <cstdint>

#include "common/package/reader.h"

namespace package {

struct EntryLocation {
    int64_t offset = 0;      // absolute file offset of the stored data
    int32_t storedSize = 0;  // bytes of the zlib stream; for raw entries the same as size
    int32_t size = 0;        // bytes of the entry itself
    bool compressed = false;
};

// Record entries are compressed when their StoredSize is above 0. Indices must be valid
// (std::out_of_range otherwise).
EntryLocation ItemEntry(const Package& p, size_t index);
EntryLocation MaskEntry(const Package& p, size_t index);
EntryLocation SoundEntry(const Package& p, size_t index);
EntryLocation MelodyEntry(const Package& p, size_t index);  // offsets count from the melody section

// The single-entry sections: exit banner, logo and background are always one zlib stream; the
// preview picture, the configuration banner and the Flash control are raw. Check the section's
// size first: an empty raw section gives size 0, which the extractor takes as the whole file.
EntryLocation SectionEntry(const Package& p, Section section);

}  // namespace package
