#pragma once
// One long-lived thread that runs the jobs posted to it, one after another. Starting a thread
// costs milliseconds on some systems (about 5 under Wine), so work that starts often and has to
// start at once is posted to a thread made beforehand.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "common/debug_output.h"

namespace common {

class JobThread {
public:
    JobThread() : thread_([this] { Work(); }) {}
    // Ends the thread once the jobs posted so far have run.
    ~JobThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Runs `job` on the thread after the jobs posted before it. An exception from a job is traced
    // and ends only that job.
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopped, nothing left
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            try {
                job();
            } catch (...) {
                TraceCaughtException("job thread");
            }
            job = nullptr;  // what the job held goes before the next one waits
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace common
