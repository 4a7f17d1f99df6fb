#pragma once
// The media devices of the music and the enter sounds on a thread of their own: taking a sound out
// of the package and opening and starting its device take tens of milliseconds, which the window
// thread does not wait for. The thread runs the jobs posted to it one after another and serves
// window messages between them, as a thread that owns devices must.

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "handles/handles.h"

namespace saver {

class MediaThread {
public:
    MediaThread();
    // Runs the jobs posted so far, then ends; the calling thread serves the messages sent to it
    // meanwhile, so a device that sends to a window of that thread cannot block the end.
    ~MediaThread();
    MediaThread(const MediaThread&) = delete;
    MediaThread& operator=(const MediaThread&) = delete;

    // Runs `job` on the thread after the jobs posted before it. An exception from a job is traced
    // and ends only that job.
    void Post(std::function<void()> job);
    // Posts `job` and returns once it has run, serving sent messages meanwhile.
    void Run(std::function<void()> job);

private:
    void Main();

    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    win::UniqueHandle wake_;   // auto reset: jobs or the stop are waiting
    win::UniqueHandle ended_;  // manual reset: set as the thread leaves
    std::thread thread_;       // last: starts once everything above exists
};

}  // namespace saver
