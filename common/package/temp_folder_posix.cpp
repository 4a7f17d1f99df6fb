/*
 * Uses the system temporary directory, falling back to "/tmp" on error, and passes no History
 * folder.
 */
#include <filesystem>
#include <system_error>

#include "temp_folder.h"

namespace package {

common::FilePath GetTempFolder() {
    std::error_code ec;
    common::FilePath temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    return ChooseTempFolder(-1, {}, {}, temp);
}

}  // namespace package
