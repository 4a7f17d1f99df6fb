#pragma once
// Ctrl+C and SIGTERM during a build: the first one asks the build to stop, which then removes its
// unfinished output and work files on the way out; a second one ends the program at once.

#include <atomic>

namespace scrpack {

class InterruptGuard {
public:
    // Installs the handlers; the destructor puts the previous ones back.
    InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
    ~InterruptGuard();

    // Set once a signal arrived.
    const std::atomic<bool>& requested() const;

private:
    using Handler = void (*)(int);
    Handler previousInt_;
    Handler previousTerm_;
};

}  // namespace scrpack
