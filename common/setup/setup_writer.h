#pragma once
// Writing installer and uninstaller files in the setup layout (see setup_tail.h).

#include <string_view>

#include "common/package/byte_source.h"
#include "common/setup/setup_record.h"
#include "common/setup/setup_tail.h"

namespace setup {

struct SetupTexts {
    std::string_view readme;
    std::string_view licence;
    std::string_view language;
};

// Writes image + saver file + readme + licence + language + record + "Quendavrix". `record`
// supplies the title, names, flags and folders; its sizes are set from the pieces. Returns the
// record as written; throws std::runtime_error when a piece cannot be read or written, or the
// sizes do not fit the record's 32-bit fields.
SetupRecord WriteInstaller(const package::ByteSource& image, const package::ByteSource& saverFile,
                           const SetupTexts& texts, SetupRecord record, package::ByteSink& out);

// The uninstaller of an installed saver: the installer's program image, its setup data, its record
// with FileName := `installedPath` (cut to 255 characters), and "QuenUninst". False when the
// installer cannot be read or the output not written.
bool WriteUninstaller(const package::ByteSource& installer, const SetupTail& tail, std::string_view installedPath,
                      package::ByteSink& out);

}  // namespace setup
