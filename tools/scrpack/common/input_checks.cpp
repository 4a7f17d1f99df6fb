/*
 * Checks that keep a build from opening a special file or overwriting one of its own inputs, and
 * that word why a read came up short.
 */
#include "input_checks.h"

#include <system_error>

#include "errors.h"
#include "paths.h"

namespace scrpack {

std::string SpecialFileProblem(const std::filesystem::path& path) {
    std::error_code ec;
    // status follows links. A missing path gives not_found; other failures give type none with ec
    // set, which reaches the default case and reports the system's message.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    using std::filesystem::file_type;
    switch (status.type()) {
        case file_type::regular: return {};
        case file_type::not_found: return "does not exist";
        case file_type::directory: return "is a folder, not a file";
        case file_type::fifo: return "is a FIFO (named pipe); only regular files can be packed";
        case file_type::block:
        case file_type::character: return "is a device; only regular files can be packed";
        case file_type::socket: return "is a socket; only regular files can be packed";
        default: return ec ? "cannot be read: " + ec.message() : "is not a regular file";
    }
}

void RefuseOutputAmongInputs(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs) {
    std::error_code ec;
    if (!std::filesystem::exists(output, ec)) return;  // a new file cannot be one of the inputs
    for (const std::filesystem::path& input : inputs) {
        // equivalent compares file identity rather than spelling; when an input cannot be checked
        // it returns false with ec set, and the loop goes on to the next input.
        if (std::filesystem::equivalent(output, input, ec)) {
            throw BuildError("the output " + PathToUtf8(output) + " is " + PathToUtf8(input) +
                             ", which the build reads; choose another output name");
        }
    }
}

std::string ReadFailureReason(const package::InputFile& in) {
    if (const std::error_code error = in.readError()) return package::ErrorText(error);
    return "it is shorter than when it was opened (it changed meanwhile)";
}

}  // namespace scrpack
