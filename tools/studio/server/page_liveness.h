#pragma once
// Whether any page of the studio is still open. Pages say they are alive every few seconds and
// goodbye when they close; the studio ends once the last one has gone. The clock is passed in, so
// tests need no waiting.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace studio {

class PageLiveness {
public:
    using Clock = std::chrono::steady_clock;
    // A page that has not said it is alive for this long is gone (it sends every 2 s).
    static constexpr std::chrono::seconds kSilence{10};
    // After the last page went, a page may still come (a reload says goodbye, then hello).
    static constexpr std::chrono::seconds kGrace{3};

    void Alive(const std::string& page, Clock::time_point now);
    void Bye(const std::string& page, Clock::time_point now);
    size_t Pages(Clock::time_point now);
    // True once a page has been seen and none has been there for the grace time. Before the first
    // page the studio waits for ever: the browser may take its time to open.
    bool ShouldEnd(Clock::time_point now);

private:
    void Expire(Clock::time_point now);

    std::mutex mutex_;
    std::map<std::string, Clock::time_point> pages_;
    bool seen_ = false;
    std::optional<Clock::time_point> goneSince_;
};

}  // namespace studio
