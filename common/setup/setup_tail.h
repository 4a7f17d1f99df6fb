#pragma once
// The layout of an installer or uninstaller file, found from its end:
//
//   program image | embedded saver file (installer only) | readme | licence | language |
//   SetupRecord (920) | marker (10)
//
// ReadSetupTail is a pure function over a byte source: every malformed tail (a file too short, a
// negative size, sizes that do not add up or reach past the file, an unknown marker) comes back
// as a SetupTail whose `damage` says what is wrong; it never reads outside the source.

#include <cstdint>
#include <optional>
#include <string>

#include "common/package/byte_source.h"
#include "common/setup/setup_record.h"

namespace setup {

enum class SetupMode { Installer, Uninstaller, Unknown };

struct ByteRange {
    uint64_t offset = 0;
    uint64_t size = 0;
};

struct SetupTail {
    SetupRecord record;
    SetupMode mode = SetupMode::Unknown;
    ByteRange image;      // the setup program itself
    ByteRange saverFile;  // installer only
    ByteRange setupData;  // readme + licence + language
    ByteRange readme;
    ByteRange licence;
    ByteRange language;
    // Empty when the file is usable. Set whenever the file cannot be used; `languageReadable` then
    // says whether `language` could still be trusted (for a translated error message).
    std::string damage;
    bool languageReadable = false;

    bool ok() const { return damage.empty(); }
};

SetupTail ReadSetupTail(const package::ByteSource& file);

}  // namespace setup
