#pragma once
// libjpeg and libpng report fatal errors by longjmp back to a setjmp point. Each call into them
// goes through CallGuarded, whose body holds only plain data: the jump skips its frame, so nothing
// in it may need a destructor. Objects that do (bitmaps, buffers) live in the caller, outside.

#include <csetjmp>

namespace gfx::codec::detail {

template <class Body>
bool CallGuarded(std::jmp_buf& jump, Body& body) {
    if (setjmp(jump) != 0) return false;
    body();
    return true;
}

}  // namespace gfx::codec::detail
