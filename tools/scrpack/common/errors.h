#pragma once
// The failures scrpack's commands report: each message names the file or key at fault.

#include <stdexcept>
#include <string>

namespace scrpack {

class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The work stopped because it was asked to (Ctrl+C); nothing was written.
class BuildInterrupted : public BuildError {
public:
    BuildInterrupted() : BuildError("interrupted; nothing was written") {}
};

// The output could not be written (a full disk, a folder without write access, a name that is a
// folder): the fault lies with where it goes, not with any input.
class OutputError : public BuildError {
public:
    using BuildError::BuildError;
};

}  // namespace scrpack
