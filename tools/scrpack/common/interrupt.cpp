#include "interrupt.h"

#include <csignal>

namespace scrpack {

namespace {

// A signal handler can reach nothing but process-wide state; this flag is the one such place.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnSignal(int signal) {
    if (interrupted.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    std::signal(signal, OnSignal);  // some systems reset the handler on delivery
}

}  // namespace

InterruptGuard::InterruptGuard() {
    interrupted = false;
    previousInt_ = std::signal(SIGINT, OnSignal);
    previousTerm_ = std::signal(SIGTERM, OnSignal);
}

InterruptGuard::~InterruptGuard() {
    std::signal(SIGINT, previousInt_ == SIG_ERR ? SIG_DFL : previousInt_);
    std::signal(SIGTERM, previousTerm_ == SIG_ERR ? SIG_DFL : previousTerm_);
}

const std::atomic<bool>& InterruptGuard::requested() const { return interrupted; }

}  // namespace scrpack
