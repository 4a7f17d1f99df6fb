#pragma once
// The command line as UTF-8 strings on every system (Windows passes the wide command line).

#include <string>
#include <vector>

namespace scrpack {

std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace scrpack
