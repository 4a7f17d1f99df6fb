/*
 * Runs the scrpack executable through a shell pipe with stderr merged into stdout, and keeps its
 * exit status and text. It also reads or writes whole files as bytes, so tests can compare what
 * the program wrote.
 */
#pragma once
// Runs the scrpack program as a user does, for tests that check what it writes.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace scrpack_test {

struct Ran {
    int status;
    std::string output;  // stdout and stderr
};

inline std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

inline Ran Scrpack(const std::string& args) {
    // SCRPACK_EXE is a string literal joined to the quotes at compile time, so only the executable
    // path is quoted here. The args reach the shell as given, so callers wrap any paths in them
    // with Quote.
    const std::string command = "'" SCRPACK_EXE "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Ran r{-1, {}};
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int raw = pclose(pipe);
    // A child ended by a signal reports -1, the same status a failed popen leaves.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline std::vector<uint8_t> Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Spill(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace scrpack_test
