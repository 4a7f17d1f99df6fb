#pragma once
// What `scrpack inspect` prints for an installer or uninstaller: every SetupRecord field, where the
// pieces lie, and the embedded saver's title and item count.

#include <string>
#include <string_view>

#include "common/package/byte_source.h"
#include "common/setup/setup_tail.h"

namespace scrpack {

std::string DescribeSetupText(const package::ByteSource& file, const setup::SetupTail& tail, std::string_view fileName);
std::string DescribeSetupJson(const package::ByteSource& file, const setup::SetupTail& tail, std::string_view fileName);

}  // namespace scrpack
