#include "gfx/compose/colorref.h"

#include <array>

namespace compose {

gfx::Pixel ToArgb(ColorRef c, const SystemColorLookup& systemColors) {
    if (IsSystemColor(c)) {
        const int index = int(c & 0xFFu);
        c = systemColors ? systemColors(index) : DefaultSystemColor(index);
    }
    return ColorRefBytesToArgb(c);
}

ColorRef DefaultSystemColor(int index) {
    static constexpr std::array<ColorRef, 31> kScheme = {
        MakeColorRef(200, 200, 200),  // scroll bar
        MakeColorRef(0, 0, 0),        // desktop
        MakeColorRef(153, 180, 209),  // active caption
        MakeColorRef(191, 205, 219),  // inactive caption
        MakeColorRef(240, 240, 240),  // menu
        MakeColorRef(255, 255, 255),  // window
        MakeColorRef(100, 100, 100),  // window frame
        MakeColorRef(0, 0, 0),        // menu text
        MakeColorRef(0, 0, 0),        // window text
        MakeColorRef(0, 0, 0),        // caption text
        MakeColorRef(180, 180, 180),  // active border
        MakeColorRef(244, 247, 252),  // inactive border
        MakeColorRef(171, 171, 171),  // application workspace
        MakeColorRef(51, 153, 255),   // highlight
        MakeColorRef(255, 255, 255),  // highlight text
        MakeColorRef(240, 240, 240),  // button face
        MakeColorRef(160, 160, 160),  // button shadow
        MakeColorRef(109, 109, 109),  // grey text
        MakeColorRef(0, 0, 0),        // button text
        MakeColorRef(67, 78, 84),     // inactive caption text
        MakeColorRef(255, 255, 255),  // button highlight
        MakeColorRef(105, 105, 105),  // 3D dark shadow
        MakeColorRef(227, 227, 227),  // 3D light
        MakeColorRef(0, 0, 0),        // tooltip text
        MakeColorRef(255, 255, 225),  // tooltip background
        MakeColorRef(0, 0, 0),        // (unused index)
        MakeColorRef(0, 102, 204),    // hot-tracked item
        MakeColorRef(185, 209, 234),  // active caption gradient
        MakeColorRef(215, 228, 242),  // inactive caption gradient
        MakeColorRef(51, 153, 255),   // menu highlight
        MakeColorRef(240, 240, 240),  // menu bar
    };
    return index >= 0 && index < int(kScheme.size()) ? kScheme[size_t(index)] : 0;
}

}  // namespace compose
