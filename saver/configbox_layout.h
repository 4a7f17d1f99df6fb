#pragma once
// The configuration box as designed: every control's name, id, class, style and pixel place, the
// designed choices, and the captions with their translation keys.

#include <windows.h>

#include <span>
#include <string_view>

#include "win/dialog.h"

namespace saver {

// Panels of the box, each a pane (child dialog) holding the controls of one table.
enum class Pane { Banner, Controls, General, Position, Effects, Sound, Behavior };

struct PaneDef {
    Pane pane;
    const char* name;
    int id;
    std::span<const win::ControlDef> controls;
};

std::span<const PaneDef> ConfigBoxPanes();
const PaneDef& ConfigBoxPane(Pane pane);

// The five tab sheets in tab order, with their panes.
inline constexpr Pane kTabPanes[] = {Pane::General, Pane::Position, Pane::Effects, Pane::Sound, Pane::Behavior};

// Design sizes in pixels.
inline constexpr int kCfgBoxWidth = 513;
inline constexpr int kCfgBoxHeight = 381;
inline constexpr int kBannerHeight = 69;
inline constexpr RECT kPageControlRect{10, 7, 10 + 399, 7 + 281};
inline constexpr SIZE kTabSize{76, 20};

// Controls checked in the design (radio choices and check boxes).
std::span<const int> DesignedChecked();

// A caption: control id, translation key, decoration added after the lookup.
struct Caption {
    int id;
    const char* key;
    const char* suffix;
};
// In the order the captions are renamed; tab sheets name their tab, the rest their window text.
std::span<const Caption> ConfigBoxCaptions();

// Id of a control or pane by name; 0 when there is none.
int ControlId(std::string_view name);

}  // namespace saver
