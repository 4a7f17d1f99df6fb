/*
 * Returns a warning text when a build involves Flash: any item whose extension maps to the Flash
 * media kind, the manifest's Flash control, or the needs_flash flag.
 */
#include "flash_warning.h"

#include <algorithm>

#include "tools/scrpack/manifest/media_kinds.h"

namespace scrpack {

std::optional<std::string> FlashWarning(const Manifest& manifest, bool needsFlash) {
    const bool flashItems = std::any_of(manifest.items.begin(), manifest.items.end(), [](const ManifestItem& item) {
        return MediaInfoOf(item.info.Ext).kind == MediaKind::kFlash;
    });
    if (!flashItems && !manifest.flashControl && !needsFlash) return std::nullopt;
    // Only one cause is named; when several hold, items come first, then the control.
    const char* what = flashItems ? "Flash items" : manifest.flashControl ? "saver.flash_control" : "setup.needs_flash";
    return std::string("the manifest asks for Flash (") + what +
           "); the Flash control is no longer part of current Windows: Flash items do not play there, and an "
           "installer with needs_flash fails where the control is missing";
}

}  // namespace scrpack
