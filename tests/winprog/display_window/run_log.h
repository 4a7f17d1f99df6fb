#pragma once
// Lines the Wine tests read while the program runs: "<milliseconds since start> <event...>",
// written at once to standard output.

#include <chrono>
#include <string>

namespace winprog {

class RunLog {
public:
    void Line(const std::string& event) const;
    long long Elapsed() const;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace winprog
