#include <system_error>

#include "temp_folder.h"

namespace package {

std::filesystem::path GetTempFolder() {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    return ChooseTempFolder(-1, {}, {}, temp);
}

}  // namespace package
