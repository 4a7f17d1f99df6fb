#pragma once
// A progress line on stderr for work that takes longer than a moment. Nothing shows for work that
// ends within the first second; after that the line is rewritten in place a few times a second.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace scrpack {

class ProgressLine {
public:
    ProgressLine(std::string label, uint64_t total, std::FILE* out = stderr);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    void Update(uint64_t done);

private:
    void Show();

    using Clock = std::chrono::steady_clock;
    std::string label_;
    uint64_t total_;
    std::FILE* out_;
    uint64_t done_ = 0;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_{};
    bool shown_ = false;
};

}  // namespace scrpack
