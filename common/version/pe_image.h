#pragma once
// The few parts of a Windows program image (PE/COFF) needed to reach its resources: the resource
// table's place and the section that holds it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/package/byte_source.h"

namespace version {

// The raw bytes of the section that holds the image's resource table, with the address the
// program sees them at once loaded, so addresses inside the table can be turned into offsets.
struct ResourceSection {
    uint32_t virtualAddress = 0;  // of the section's first byte
    uint32_t tableAddress = 0;    // of the resource table, inside the section
    std::vector<uint8_t> bytes;
};

enum class ImageStatus {
    Found,
    NotAnImage,    // no "MZ" and "PE" signatures: not a Windows program
    NoResources,   // a program without a resource table
    Damaged,       // headers point outside the image
};

struct ImageLookup {
    ImageStatus status = ImageStatus::NotAnImage;
    std::string problem;  // what is wrong, for Damaged
    ResourceSection section;
};

// Where the program's own bytes end in the file (its last section, or its symbol table when it
// kept one), or nothing when the source does not start with a readable Windows program.
std::optional<uint64_t> ImageFileEnd(const package::ByteSource& source);

// True when the source is a Windows program and nothing follows its image: the engine as it comes
// out of the build, before a screen saver's package is appended to it.
bool IsBareProgram(const package::ByteSource& source);

// Reads the resource section of the image that starts the source. `imageLimit` is where the image
// ends (a package may follow it); nothing past it is read.
ImageLookup ReadResourceSection(const package::ByteSource& source, uint64_t imageLimit);

}  // namespace version
