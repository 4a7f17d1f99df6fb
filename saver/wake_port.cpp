/*
 * Lets any thread run a callback on the thread that made the window: Wake posts a private message
 * to a message-only window, whose handler runs the callback.
 */
#include "saver/wake_port.h"

#include <stdexcept>
#include <utility>

namespace saver {

namespace {

constexpr wchar_t kWakeClass[] = L"SaverWakePort";
constexpr UINT kWakeMessage = WM_APP + 1;

}  // namespace

WakePort::WakePort(std::function<void()> onWake) : onWake_(std::move(onWake)) {
    RegisterClassOnce(kWakeClass, nullptr, nullptr, 0);
    if (!Create(0, kWakeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE))
        throw std::runtime_error("the wake-up window cannot be created");
}

// Posting returns without waiting for the window's thread.
void WakePort::Wake() const { ::PostMessageW(hwnd(), kWakeMessage, 0, 0); }

LRESULT WakePort::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != kWakeMessage) return Window::HandleMessage(msg, wp, lp);
    onWake_();
    return 0;
}

}  // namespace saver
