/*
 * Maps effect numbers to their family's factory: each family owns one contiguous range and
 * receives its member number, counted from 1. MakeEffect and EffectFamily scan the same table in
 * order and take the first range that holds the number, so ranges must not overlap.
 */
#include "trans/effect_catalogue.h"

#include <array>

#include "trans/box_effects.h"
#include "trans/ellipse_effects.h"
#include "trans/fade_effects.h"
#include "trans/line_drop_effects.h"
#include "trans/scatter_effects.h"
#include "trans/shape_effects.h"
#include "trans/slide_effects.h"
#include "trans/spiral_effects.h"
#include "trans/unfold_effects.h"
#include "trans/zoom_effects.h"

namespace trans {
namespace {

struct Family {
    int first, last;
    std::unique_ptr<Effect> (*make)(int member, const EffectSetup&);
    std::string_view name;
};

// For example, effect 70 falls in 69..70, so MakeBoxEffect gets member 70 - 69 + 1 = 2, Box In.
constexpr std::array kFamilies = {
    Family{1, 22, MakeSlideEffect, "Slide"},
    Family{23, 64, MakeUnfoldEffect, "Unfold"},
    Family{65, 68, MakeLineDropEffect, "Line drop"},
    Family{69, 70, MakeBoxEffect, "Box"},  // Box Out and Box In have no member numbers of their own
    Family{71, 76, MakeEllipseEffect, "Ellipse"},
    Family{77, 95, MakeShapeEffect, "Shape"},
    Family{96, 100, MakeScatterEffect, "Scatter"},
    Family{101, 102, MakeSpiralEffect, "Spiral"},
    Family{103, 114, MakeZoomEffect, "Zoom"},
    Family{115, 116, MakeFadeEffect, "Fade"},
    Family{117, 120, MakeFadeUnfoldEffect, "Fade and unfold"},
};

}  // namespace

int ResolveEffectNumber(int number, common::RandomSource& random) {
    if (number >= 0 && number <= kEffectCount) return number;
    return 1 + random.Below(kEffectCount);
}

std::unique_ptr<Effect> MakeEffect(int number, const EffectSetup& setup) {
    for (const auto& family : kFamilies) {
        if (number >= family.first && number <= family.last) return family.make(number - family.first + 1, setup);
    }
    // Number 0, and any number outside every range, matches no family.
    return nullptr;
}

std::string_view EffectFamily(int number) {
    for (const auto& family : kFamilies) {
        if (number >= family.first && number <= family.last) return family.name;
    }
    return {};
}

}  // namespace trans
