#pragma once
// One worker thread that prepares the item the show will need next, while the current one shows.
// The owner names the item by a key (its index, or whatever else tells two results apart, with
// == and a KeyName for traces); the worker runs the job for it and keeps the
// result until the owner takes it. There is one result at a time: asking for another key drops a
// result that waits and tells a job under way to give up (its result is dropped too), so memory
// stays at one prepared item.
//
// The job runs on the worker thread; an exception from it is traced and gives a default Result. It receives a flag that turns true when its result is
// no longer wanted, to stop early. `ready` runs on the worker thread after a result is stored;
// the owner's thread takes it from there (for a window, through a posted message).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "common/debug_output.h"

namespace show {

inline std::string KeyName(int key) { return std::to_string(key); }

template <class Result, class Key = int>
class PrepareAhead {
public:
    using Job = std::function<Result(const Key& key, const std::atomic<bool>& cancel)>;

    PrepareAhead(Job job, std::function<void()> ready)
        : job_(std::move(job)), ready_(std::move(ready)), thread_([this] { Work(); }) {}
    // Stop: a job under way is told to give up and waited for; its result is dropped.
    ~PrepareAhead() { Stop(); }
    PrepareAhead(const PrepareAhead&) = delete;
    PrepareAhead& operator=(const PrepareAhead&) = delete;

    // Prepare `key` next. Nothing changes when it is already prepared or under way.
    void Request(const Key& key) {
        {
            std::lock_guard lock(mutex_);
            if (stopped_ || (target_ && *target_ == key)) return;
            Retarget(key);
        }
        wake_.notify_one();
    }

    // The result for `key` once it is ready; afterwards nothing is prepared until the next
    // Request. None while it is under way or when another key is prepared.
    std::optional<Result> Take(const Key& key) {
        std::lock_guard lock(mutex_);
        if (!target_ || *target_ != key || !done_) return std::nullopt;
        std::optional<Result> out = std::move(done_);
        done_.reset();
        target_.reset();
        return out;
    }

    // Whether `key` is asked for and its result is not taken yet (ready or under way).
    bool Wanted(const Key& key) const {
        std::lock_guard lock(mutex_);
        return target_ && *target_ == key;
    }

    // Nothing prepared or under way any more.
    void Drop() {
        std::lock_guard lock(mutex_);
        Retarget(std::nullopt);
    }

    // Ends the worker (see the destructor); Request does nothing afterwards.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            stopped_ = true;
            Retarget(std::nullopt);
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Retarget(std::optional<Key> key) {
        target_ = key;
        ++generation_;
        done_.reset();
        cancel_ = true;  // a job under way works for the old target
    }

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopped_ || (target_ && !done_ && started_ != generation_); });
            if (stopped_) return;
            const Key key = *target_;
            const uint64_t generation = started_ = generation_;
            cancel_ = false;
            lock.unlock();
            std::optional<Result> result;
            try {
                result.emplace(job_(key, cancel_));
            } catch (...) {
                common::TraceCaughtException("preparing item " + KeyName(key));
                result.emplace();
            }
            lock.lock();
            if (stopped_) return;
            if (generation != generation_) continue;  // no longer wanted
            done_ = std::move(result);
            lock.unlock();
            ready_();
            lock.lock();
        }
    }

    Job job_;
    std::function<void()> ready_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Key> target_;    // the key asked for
    std::optional<Result> done_;   // its result, once ready
    uint64_t generation_ = 0;      // counts the changes of target_
    uint64_t started_ = 0;         // the generation of the last job started
    std::atomic<bool> cancel_ = false;
    bool stopped_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace show
