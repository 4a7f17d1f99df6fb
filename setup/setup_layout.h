#pragma once
// The wizard's designed layout: every control in 96-dpi pixels, and which notebook page holds it.

#include <span>

#include "win/dialog.h"

namespace setup {

inline constexpr int kClientWidth = 481;
inline constexpr int kClientHeight = 339;

std::span<const win::ControlDef> WizardControls();

struct PageControl {
    int id;
    int page;
};
// The controls that belong to one notebook page (shown only while that page is).
std::span<const PageControl> PageControls();

}  // namespace setup
