// Reads the orientation of arbitrary EXIF blocks and turns a small picture by it. The orientation
// must be 1..8, the turned picture must hold the same pixels with its sides swapped for 5..8, and
// turning by the inverse must give the stored picture back.

#include "fuzz_input.h"
#include "gfx/codec/exif.h"
#include "gfx/codec/orientation.h"

namespace {

using namespace gfx::codec::detail;

// The orientation that undoes each one (1..8).
constexpr int kInverse[9] = {0, 1, 2, 3, 4, 5, 8, 7, 6};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int width = 1 + int(input.Choose(7)), height = 1 + int(input.Choose(5));
    const int orientation = ExifOrientation(input.rest());
    fuzz::Check(orientation >= 1 && orientation <= 8);
    fuzz::Check(NormaliseOrientation(orientation) == orientation);

    gfx::Bitmap32 stored(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) stored.at(x, y) = gfx::Pixel(y * width + x + 1);
    }
    const gfx::Bitmap32 upright = Reorient(stored, orientation);
    const bool swap = OrientationSwapsAxes(orientation);
    fuzz::Check(upright.width() == (swap ? height : width) && upright.height() == (swap ? width : height));
    fuzz::Check(Reorient(upright, kInverse[orientation]) == stored);
    return 0;
}
