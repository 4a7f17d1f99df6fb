#pragma once
// The process-wide state of one saver run: its mode flags and the package it reads. Main thread
// only (the transition worker has flags of its own).

#include "common/package/reader.h"

namespace saver {

struct ModeFlags {
    bool MainSaverMode = false;   // the window shows the slideshow (full screen or preview frame)
    bool PreviewMode = false;     // the window lives inside the Display Properties preview frame
    bool Suspended = false;       // input ignored while the password dialog is up
    bool StandaloneMode = false;  // the program file is named .exe
    bool Playing = true;          // the slideshow advances by itself
};

ModeFlags& Modes();

// Trailer (with the settings over its defaults), Strings and the record tables.
package::Package& PackageData();

}  // namespace saver
