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
};

constexpr std::array kFamilies = {
    Family{1, 22, MakeSlideEffect},
    Family{23, 64, MakeUnfoldEffect},
    Family{65, 68, MakeLineDropEffect},
    Family{69, 70, MakeBoxEffect},  // Box Out and Box In have no member numbers of their own
    Family{71, 76, MakeEllipseEffect},
    Family{77, 95, MakeShapeEffect},
    Family{96, 100, MakeScatterEffect},
    Family{101, 102, MakeSpiralEffect},
    Family{103, 114, MakeZoomEffect},
    Family{115, 116, MakeFadeEffect},
    Family{117, 120, MakeFadeUnfoldEffect},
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
    return nullptr;
}

}  // namespace trans
