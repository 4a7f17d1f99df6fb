#pragma once
// Runs a program through the shell as a user would, keeping its exit status and what it printed.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace test_support {

struct Ran {
    int status;          // the exit code, -1 when the program did not exit normally
    std::string output;  // stdout and stderr
};

// Single-quoted for the shell; test paths hold no single quotes.
inline std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

inline Ran RunCommand(const std::string& command) {
    Ran r{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// The scrpack program built with the tests (SCRPACK_EXE), or another one, with `args` as typed.
#ifdef SCRPACK_EXE
inline Ran Scrpack(const std::string& args, const std::filesystem::path& program = SCRPACK_EXE) {
    return RunCommand(Quote(program) + " " + args);
}
#endif

}  // namespace test_support
