/*
 * Rewrites one line in place with a carriage return, throttled by time: Update always records the
 * count but prints only once a second has passed since construction and 250 ms since the last
 * print; the destructor prints the full total and ends the line, but only if anything was shown.
 */
#include "progress.h"

namespace scrpack {

namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kInterval = std::chrono::milliseconds(250);

}  // namespace

ProgressLine::ProgressLine(std::string label, uint64_t total, std::FILE* out)
    : label_(std::move(label)), total_(total), out_(out) {}

ProgressLine::~ProgressLine() {
    if (!shown_) return;
    done_ = total_;
    Show();
    std::fputc('\n', out_);
}

void ProgressLine::Update(uint64_t done) {
    done_ = done;
    const auto now = Clock::now();
    if (now - start_ < kQuietStart || now - lastShown_ < kInterval) return;
    lastShown_ = now;
    Show();
}

void ProgressLine::Show() {
    shown_ = true;
    const double mb = 1024.0 * 1024.0;
    // Example: 512 MB of 2048 MB shows 25%; a zero total shows 100% instead of dividing by zero.
    // The trailing spaces cover leftovers of a longer earlier line.
    const int percent = total_ > 0 ? int(done_ * 100 / total_) : 100;
    std::fprintf(out_, "\rscrpack: %s %.1f of %.1f MB (%d%%)  ", label_.c_str(), double(done_) / mb,
                 double(total_) / mb, percent);
    std::fflush(out_);
}

}  // namespace scrpack
