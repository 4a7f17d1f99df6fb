// The C++ runtime's default terminate handler, defined here in its place. The runtime's own
// prints the escaped exception's type demangled, and its demangler is 45 KiB of every program;
// ours prints the type as the compiler names it, with what() (common/terminate_message.h). The
// linker takes this definition from the program's own objects and never loads the runtime's.

#include <exception>

#include "common/terminate_message.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() { common::TerminateWithMessage(); }

}  // namespace __gnu_cxx
