#pragma once
// What a program leaves behind when an exception escapes and the C++ runtime ends it: the type of
// what was thrown as the compiler names it (mangled; `c++filt -t` reads it) and, for a
// std::exception, its what(). The shipped Windows programs use this in place of the runtime's own
// message, whose type demangler alone would be 45 KiB of each of them.

#include <string>

namespace common {

// The exception being handled (from inside a terminate handler or a catch block), or that there is
// none; in the runtime's own words, so that the line reads as people know it.
std::string TerminateMessage();

// A terminate handler: TerminateMessage() on the debug output (stderr outside Windows), then abort().
[[noreturn]] void TerminateWithMessage();

}  // namespace common
