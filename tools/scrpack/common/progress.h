#pragma once
// Progress on stderr for work that takes longer than a moment. Nothing shows for work that ends
// within the first second. On a terminal a bar is rewritten in place a few times a second, with
// the items done, the megabytes and the time left; elsewhere (a log, a pipe) a plain line is
// written every few seconds. Safe to update from several threads.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace scrpack {

class ProgressLine {
public:
    // `totalCount` 0: the line shows bytes only.
    ProgressLine(std::string label, uint64_t totalBytes, uint64_t totalCount = 0, std::FILE* out = stderr);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    // Sets the bytes done.
    void Update(uint64_t doneBytes);
    // Adds finished work: bytes and items.
    void Add(uint64_t bytes, uint64_t count);

    // The text shown, for tests: "[#####-----] 3/10 items  12.0/40.0 MB  0:42 left".
    static std::string Format(const std::string& label, uint64_t doneBytes, uint64_t totalBytes, uint64_t doneCount,
                              uint64_t totalCount, double secondsLeft, bool bar);

private:
    void MaybeShow();
    void Show();

    using Clock = std::chrono::steady_clock;
    std::mutex mutex_;
    std::string label_;
    uint64_t totalBytes_, totalCount_;
    std::FILE* out_;
    bool terminal_;
    uint64_t doneBytes_ = 0, doneCount_ = 0;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_{};
    bool shown_ = false;
};

// Whether the stream is an interactive terminal.
bool IsTerminal(std::FILE* stream);

}  // namespace scrpack
