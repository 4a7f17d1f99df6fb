/*
 * Runs queued jobs on one worker thread that also serves its own message queue. Post appends a job
 * under the mutex and sets the auto-reset wake event. Main empties the queue, then waits for that
 * event or any message and dispatches the messages before it looks at the queue again. Run wraps a
 * job so that it sets an event of its own, and waits on that event while serving sent messages.
 * The destructor sets stop_ and waits in the same way for ended_, which is set once Main returns.
 */
#include "saver/media_thread.h"

#include <stdexcept>
#include <utility>

#include "common/debug_output.h"
#include "win/message_wait.h"

namespace saver {

MediaThread::MediaThread()
    : wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)), ended_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    // Without both events the thread could be neither woken nor waited for, so construction fails
    // before the thread starts.
    if (!wake_ || !ended_) throw std::runtime_error("no event for the media thread");
    thread_ = std::thread([this] {
        Main();
        ::SetEvent(ended_.get());
    });
}

MediaThread::~MediaThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    ::SetEvent(wake_.get());
    // The thread's last jobs close devices, which may send to this thread's windows.
    win::WaitServingSentMessages(ended_.get());
    thread_.join();
}

void MediaThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    ::SetEvent(wake_.get());
}

void MediaThread::Run(std::function<void()> job) {
    win::UniqueHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) {
        common::DebugOutput("media thread: no event to wait on; the job runs unwaited");
        Post(std::move(job));
        return;
    }
    HANDLE event = done.get();
    Post([job = std::move(job), event] {
        try {
            job();
        } catch (...) {
            common::TraceCaughtException("media thread");
        }
        ::SetEvent(event);
    });
    // The wrapper catches the job's exceptions, so the event is set in every case. `done` lives
    // until this wait ends, so the handle the wrapper holds is still open when it sets it.
    win::WaitServingSentMessages(event);
}

void MediaThread::Main() {
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // this thread's message queue exists from here on
    HANDLE wake = wake_.get();
    for (;;) {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard lock(mutex_);
                if (jobs_.empty()) {
                    // stop_ is looked at only when the queue is empty, so every job posted before
                    // the destructor still runs.
                    if (stop_) return;
                    break;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            try {
                job();
            } catch (...) {
                common::TraceCaughtException("media thread");
            }
        }
        ::MsgWaitForMultipleObjectsEx(1, &wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

}  // namespace saver
