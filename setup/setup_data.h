#pragma once
// What the installer reads from the end of its own file at start-up: the layout, the record (its
// file name shortened where the system calls for it), the readme, licence and language texts.

#include <optional>
#include <string>

#include "common/files/file_path.h"
#include "common/language.h"
#include "common/setup/install_names.h"
#include "common/setup/setup_tail.h"
#include "setup/shared_file.h"

namespace setup {

struct SetupData {
    common::FilePath ownPath;
    std::optional<SharedFile> file;
    SetupTail tail;          // tail.record is the record in memory (FileName shortened)
    std::string readme;      // bytes of the readme section
    std::string licence;
    std::string language;
    common::LanguageTable translations;  // the "Setup" section of `language`; empty when none
    InstallNames names;  // the checked names of the files and shortcuts (set when the file is usable)
    std::string damage;           // empty when the file is usable; a debug line otherwise

    bool ok() const { return damage.empty(); }
};

// Opens the own file, reads its tail, applies ShortenFileName on Windows 2000 and later and loads
// the language table whenever the language text could be read (also for a damaged file, so that
// the corrupted-file message can be translated). A title or file name that is no plain name makes
// the file unusable, like a damaged one: the installer would write outside its folder.
SetupData ReadSetupData(const common::FilePath& ownPath);

// "The file is corrupted. Setup can not continue.", translated when the table was loaded.
std::string CorruptedMessage(const SetupData& data);

// The application title: the caption of most of setup's message boxes.
inline constexpr const char* kApplicationTitle = "Screensaver Setup";

}  // namespace setup
