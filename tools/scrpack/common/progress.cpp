/*
 * Throttles and renders ProgressLine output. Update and Add change the counters under the mutex
 * and call MaybeShow. MaybeShow stays silent for the first second, then redraws at most every 250
 * ms on a terminal and every 5 s elsewhere. Show estimates the time left from the rate so far and
 * passes everything to Format, which builds the text. The destructor draws one last, complete line
 * only when something was shown, so short work prints nothing at all.
 */
#include "progress.h"

#include <cmath>

namespace scrpack {

namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kTerminalInterval = std::chrono::milliseconds(250);
constexpr auto kLogInterval = std::chrono::seconds(5);
constexpr int kBarWidth = 24;

std::string ClockText(double seconds) {
    // Rounds to whole seconds and adds hours only when needed: 75 s gives "1:15", and 3725 s gives
    // "1:02:05".
    const long s = long(std::lround(seconds));
    char buf[32];
    if (s >= 3600) std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

}  // namespace

ProgressLine::ProgressLine(std::string label, uint64_t totalBytes, uint64_t totalCount, std::FILE* out)
    : label_(std::move(label)), totalBytes_(totalBytes), totalCount_(totalCount), out_(out), terminal_(IsTerminal(out)) {}

// The final line is forced to the totals, so it reads 100% even if the last update fell inside a
// quiet interval.
ProgressLine::~ProgressLine() {
    if (!shown_) return;
    doneBytes_ = totalBytes_;
    doneCount_ = totalCount_;
    Show();
    if (terminal_) std::fputc('\n', out_);
}

void ProgressLine::Update(uint64_t doneBytes) {
    std::lock_guard lock(mutex_);
    doneBytes_ = doneBytes;
    MaybeShow();
}

void ProgressLine::Add(uint64_t bytes, uint64_t count) {
    std::lock_guard lock(mutex_);
    doneBytes_ += bytes;
    doneCount_ += count;
    MaybeShow();
}

void ProgressLine::MaybeShow() {
    const auto now = Clock::now();
    // lastShown_ starts at the clock's epoch, far in the past, so the first call after the quiet
    // second always draws.
    if (now - start_ < kQuietStart || now - lastShown_ < (terminal_ ? kTerminalInterval : kLogInterval)) return;
    lastShown_ = now;
    Show();
}

std::string ProgressLine::Format(const std::string& label, uint64_t doneBytes, uint64_t totalBytes, uint64_t doneCount,
                                 uint64_t totalCount, double secondsLeft, bool bar) {
    const double mb = 1024.0 * 1024.0;
    // A total of 0 bytes counts as complete, which avoids dividing by zero. min caps the fraction
    // at 1 when the done count overshoots the total.
    const double part = totalBytes > 0 ? std::min(1.0, double(doneBytes) / double(totalBytes)) : 1.0;
    std::string text = "scrpack: " + label + " ";
    if (bar) {
        // Truncates toward fewer '#': a fraction of 0.5 fills 12 of the 24 cells, and 0.99 fills
        // 23.
        const int filled = int(part * kBarWidth);
        text += "[" + std::string(size_t(filled), '#') + std::string(size_t(kBarWidth - filled), '-') + "] ";
    }
    char buf[160];
    if (totalCount > 0) {
        std::snprintf(buf, sizeof buf, "%llu/%llu items  ", static_cast<unsigned long long>(doneCount),
                      static_cast<unsigned long long>(totalCount));
        text += buf;
    }
    std::snprintf(buf, sizeof buf, "%.1f/%.1f MB (%d%%)", double(doneBytes) / mb, double(totalBytes) / mb,
                  int(part * 100));
    text += buf;
    if (secondsLeft >= 0) text += "  " + ClockText(secondsLeft) + " left";
    return text;
}

void ProgressLine::Show() {
    shown_ = true;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    double left = -1;
    // Assumes the rate so far holds: 10 s elapsed with 25 of 100 MB done gives 10 × 75 / 25 = 30 s
    // left. Before any bytes are done, left stays -1 and Format omits the time.
    if (doneBytes_ > 0 && doneBytes_ < totalBytes_) left = elapsed * double(totalBytes_ - doneBytes_) / double(doneBytes_);
    if (doneBytes_ >= totalBytes_) left = 0;
    const std::string text = Format(label_, doneBytes_, totalBytes_, doneCount_, totalCount_, left, terminal_);
    // "\r" returns to the start of the line. The trailing spaces blank out what a longer previous
    // text left behind.
    if (terminal_) std::fprintf(out_, "\r%s   ", text.c_str());
    else std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

}  // namespace scrpack
