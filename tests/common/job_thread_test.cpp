// The long-lived thread that runs posted jobs: one at a time in their order, on a thread of its
// own, surviving a job that throws, and running what was posted before it is destroyed.
#include "common/job_thread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(JobThread, RunsJobsInTheirOrderOnOneThreadOfItsOwnAndOutlivesAThrowingJob) {
    std::mutex mutex;
    std::condition_variable gate;
    bool open = false;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    {
        common::JobThread jobs;
        // The first job holds the thread until the others are all posted, so they queue.
        jobs.Post([&] {
            std::unique_lock lock(mutex);
            gate.wait(lock, [&] { return open; });
            ran.push_back(0);
            threads.push_back(std::this_thread::get_id());
        });
        for (int k = 1; k <= 4; ++k) {
            jobs.Post([&, k] {
                if (k == 2) throw std::runtime_error("a failing job");
                std::lock_guard lock(mutex);
                ran.push_back(k);
                threads.push_back(std::this_thread::get_id());
            });
        }
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        gate.notify_all();
    }  // the destructor lets every posted job run first
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 3, 4}));
    ASSERT_EQ(threads.size(), 4u);
    for (const auto& id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

}  // namespace
