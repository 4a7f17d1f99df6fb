#include "common/terminate_message.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "common/debug_output.h"

namespace common {

std::string TerminateMessage() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "terminate called without an active exception";
    std::string message = "terminate called after throwing an instance of '";
    message += type->name();
    message += "'";
    try {
        throw;  // the exception being handled, to reach what() if it has one
    } catch (const std::exception& e) {
        message += "\n  what():  ";
        message += e.what();
    } catch (...) {
    }
    return message;
}

void TerminateWithMessage() {
    // A window program has no console: the debug output is where a developer looks.
    DebugOutput(TerminateMessage());
    std::abort();
}

}  // namespace common
