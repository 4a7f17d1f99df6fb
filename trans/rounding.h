#pragma once
// The conversions the effect geometry is written with. Positions are kept as doubles and turn
// into pixels only through these, so a mover's speed stays exact over the whole run.

#include <cmath>

namespace trans {

// Round half to even, independent of the floating-point environment's rounding mode.
inline int Round(double v) {
    const double down = std::floor(v);
    const double frac = v - down;  // exact for every value the geometry produces
    double r = down;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(down, 2.0) != 0.0)) r = down + 1.0;
    return static_cast<int>(r);
}

inline int Ceil(double v) { return static_cast<int>(std::ceil(v)); }

}  // namespace trans
