#pragma once
// What one run of the saver is, decided at its start and read by every window: the mode, the
// package as read from the program file, the user's settings over the package defaults, and what
// the show works with. Built by the main window's ReadData (run_loader.h) and handed down by
// reference; what changes while the show runs belongs to the object that changes it.

#include <optional>

#include "common/language.h"
#include "common/package/frame_entry.h"
#include "common/package/reader.h"
#include "common/savermode/savermode.h"
#include "common/settings/settings.h"
#include "show/exit_rules.h"

namespace saver {

struct RunConfig {
    savermode::RunMode mode;
    package::Package package;     // as read, never changed afterwards
    settings::Settings settings;  // the package defaults with the user's stored choices over them
    package::Package shown;       // `package` with `settings` in place: what the slideshow reads
    show::ExitSettings exits;     // what ends the show; ESC only in a stand-alone show
    common::LanguageTable translations;  // the "Screen Saver" section of the package's language text
    // The package's photo-frame entry; none for a package without one (every option off). Read
    // for the show and the configuration box.
    std::optional<package::FrameOptions> frame;
};

}  // namespace saver
