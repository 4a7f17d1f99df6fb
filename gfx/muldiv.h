#pragma once
// The multiply-divide of the Windows API: a * b / c with a 64-bit intermediate, rounded to the
// nearest integer with halves away from zero. A zero divisor or a result outside the 32-bit range
// (beyond +-2147483647) gives -1, as the system function does.

#include <cstdint>

namespace gfx {

constexpr int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t num = int64_t(a) * int64_t(b);
    int64_t den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const int64_t half = den / 2;
    const int64_t q = num >= 0 ? (num + half) / den : (num - half) / den;
    if (q > 2147483647 || q < -2147483647) return -1;
    return int(q);
}

}  // namespace gfx
