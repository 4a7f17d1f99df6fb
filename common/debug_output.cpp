/*
 * Rethrows the exception being handled to read its message.
 */
#include "common/debug_output.h"

#include <exception>
#include <string>

namespace common {

void TraceCaughtException(std::string_view where) {
    std::string message(where);
    message += ": ";
    try {
        // Outside a catch block there is no current exception.
        if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
        message += "no exception";
    } catch (const std::exception& e) {
        message += e.what();
    } catch (...) {
        message += "an exception of unknown type";
    }
    DebugOutput(message);
}

}  // namespace common
