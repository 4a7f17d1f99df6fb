#pragma once
// The command line as UTF-8 strings on every system (Windows passes the wide command line).

#include <string>
#include <vector>

namespace scrpack {

std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Whether the program runs in a console window made for it alone: on Windows, a double click in
// Explorer (a command prompt shares its console with the program). Never elsewhere.
bool HasOwnConsole();

}  // namespace scrpack
