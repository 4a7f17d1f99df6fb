/*
 * Tracks open pages by their last heartbeat under one mutex. Every public query first drops pages
 * that have been silent longer than kSilence. goneSince_ holds when the last page left, so
 * ShouldEnd can wait out kGrace.
 */
#include "page_liveness.h"

namespace studio {

void PageLiveness::Expire(Clock::time_point now) {
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (now - it->second > kSilence) {
            // A page that timed out counts as gone at its last heartbeat plus kSilence, not at
            // now, and the latest such time wins.
            const Clock::time_point left = it->second + kSilence;
            if (!goneSince_ || *goneSince_ < left) goneSince_ = left;
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
    if (!pages_.empty()) goneSince_.reset();
}

void PageLiveness::Alive(const std::string& page, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    pages_[page] = now;
    seen_ = true;
    goneSince_.reset();
}

void PageLiveness::Bye(const std::string& page, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (pages_.erase(page) == 0) return;
    Expire(now);
    // An explicit goodbye from the last page starts the grace period at now.
    if (pages_.empty()) goneSince_ = now;
}

size_t PageLiveness::Pages(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Expire(now);
    return pages_.size();
}

bool PageLiveness::ShouldEnd(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Expire(now);
    return seen_ && pages_.empty() && goneSince_ && now - *goneSince_ >= kGrace;
}

}  // namespace studio
