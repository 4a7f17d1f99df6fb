/*
 * Stamps each line with milliseconds since the RunLog's construction and flushes it so readers see
 * it at once.
 */
#include "run_log.h"

#include <cstdio>

namespace winprog {

long long RunLog::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

void RunLog::Line(const std::string& event) const {
    std::printf("%lld %s\n", Elapsed(), event.c_str());
    std::fflush(stdout);
}

}  // namespace winprog
