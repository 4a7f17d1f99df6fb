#pragma once
// A message-only window that runs a callback on the thread that made it whenever any thread calls
// Wake: how a worker tells the window thread that its result is ready.

#include <windows.h>

#include <functional>

#include "win/window.h"

namespace saver {

class WakePort final : public win::Window {
public:
    // Throws when the window cannot be created.
    explicit WakePort(std::function<void()> onWake);

    // From any thread; wakes that come before the callback has run may be answered by one call.
    void Wake() const;

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    std::function<void()> onWake_;
};

}  // namespace saver
